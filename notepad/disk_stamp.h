#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a file on disk was when a document was read from it or saved to it, so
// that a save can tell whether someone else changed the file meanwhile.
class DiskStamp {
public:
    DiskStamp() = default;
    static DiskStamp Of(const QString& path);

    // Whether the file now holds other content than when it was stamped. A file
    // that is gone has nothing left to lose; one only touched is unchanged.
    bool ChangedOnDisk(const QString& path) const;

private:
    bool exists_ = false;
    qint64 size_ = 0;
    QDateTime modified_;
    QByteArray hash_;
};
