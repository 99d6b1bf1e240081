#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One Notara per user: a second start hands the file it was asked to open to the
// Notara already running and ends, so that no file is open in two programs that
// overwrite each other's saves.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // The name that every Notara of this user on this display meets at.
    static QString UserName();

    // Hands the file ("" only to come to the front) to a Notara listening at the
    // name. True when it confirmed the request; this program then has nothing to do.
    static bool HandOver(const QString& name, const QString& file);

    explicit SingleInstance(const QString& name = UserName());
    // Starts listening; a name left behind by a Notara that crashed is taken over.
    // False when another Notara listens already.
    bool Listen();

signals:
    void FileRequested(const QString& file);

private:
    void accept();

    QString name_;
    QLocalServer server_;
};
