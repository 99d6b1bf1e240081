/*
 * Records a file's existence, size, modification time and SHA-256 hash. A later check compares the
 * file against that record and hashes it again only when the size or time differ.
 */
#include "notepad/disk_stamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {
QByteArray hashOf(const QString& path) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}
} // namespace

DiskStamp DiskStamp::Of(const QString& path) {
    const QFileInfo info(path);
    DiskStamp stamp;
    stamp.exists_ = info.isFile();
    if (stamp.exists_) {
        stamp.size_ = info.size();
        stamp.modified_ = info.lastModified();
        stamp.hash_ = hashOf(path);
    }
    return stamp;
}

bool DiskStamp::ChangedOnDisk(const QString& path) const {
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    // A file that appeared since stamping counts as changed.
    if (!exists_)
        return true;
    // Equal size and time are taken as unchanged without hashing. When they differ, a file touched
    // with the same bytes still matches by hash.
    if (info.size() == size_ && info.lastModified() == modified_)
        return false;
    return hashOf(path) != hash_;
}
