#include "notepad/single_instance.h"

#include <QLocalSocket>
#include <QTimer>
#include <unistd.h>

namespace {
// A request is one path and a line break; nothing longer is read.
constexpr qint64 kLongestRequest = 64 * 1024;
constexpr int kWaitMs = 3000;
const QByteArray kConfirmed = "ok\n";
} // namespace

QString SingleInstance::UserName() {
    // A Notara on another display could not bring its window to this one.
    QString display = qEnvironmentVariable("DISPLAY", qEnvironmentVariable("WAYLAND_DISPLAY"));
    for (QChar& c : display)
        if (!c.isLetterOrNumber())
            c = u'_';
    return QStringLiteral("notara-%1-%2").arg(getuid()).arg(display);
}

bool SingleInstance::HandOver(const QString& name, const QString& file) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(file.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    // Only a confirmed request counts: a Notara that hangs or is ending takes none.
    QByteArray answer;
    while (answer.size() < kConfirmed.size() && socket.waitForReadyRead(kWaitMs))
        answer += socket.read(kConfirmed.size() - answer.size());
    return answer == kConfirmed;
}

SingleInstance::SingleInstance(const QString& name) : name_(name) {
    // Without socket options an existing name makes listen fail instead of being
    // taken over; the socket file keeps the umask, so other users cannot write to it.
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

bool SingleInstance::Listen() {
    if (server_.listen(name_))
        return true;
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalSocket probe;
    probe.connectToServer(name_);
    if (probe.waitForConnected(kWaitMs))
        return false;
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // A client that never finishes its request is dropped.
        QTimer::singleShot(kWaitMs, socket, [socket] { socket->abort(); });
        auto* request = new QByteArray;
        connect(socket, &QObject::destroyed, [request] { delete request; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
            *request += socket->read(kLongestRequest + 1 - request->size());
            const qsizetype end = request->indexOf('\n');
            if (end < 0) {
                if (request->size() > kLongestRequest)
                    socket->abort();
                return;
            }
            const QString file = QString::fromUtf8(request->left(end));
            request->clear();
            socket->write(kConfirmed);
            socket->flush();
            socket->disconnectFromServer();
            emit FileRequested(file);
        });
    }
}
