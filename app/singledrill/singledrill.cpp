#include "app/singledrill/singledrill.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace {

// What a second start sends.
constexpr char RaiseRequest[] = "raise\n";

}  // namespace

TSingleDrill::TSingleDrill(QWidget* window) : Window(window) {}

TSingleDrill::~TSingleDrill() = default;

bool TSingleDrill::Claim(int table, bool listenLater)
{
    const std::string name = TableInstanceName(table);
    if (name.empty()) return true;
    if (Claimed && Lock.Name() == name) return true;
    const std::string folder = InstanceFolder();
    const QString socket = QFile::decodeName(QByteArray::fromStdString(folder + "/" + name + ".socket"));
    if (!folder.empty() && !Lock.Take(folder, name)) {
        // The drill holding the table may be starting still: its socket
        // comes a moment after its lock.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            QLocalSocket other;
            other.connectToServer(socket);
            if (other.waitForConnected(500)) {
                other.write(RaiseRequest);
                other.waitForBytesWritten(1000);
                other.disconnectFromServer();
                break;
            }
            QThread::msleep(50);
        }
        return false;
    }
    Claimed = true;
    LaterSocket.clear();
    if (!folder.empty() && Lock.Held()) {
        if (listenLater)
            LaterSocket = socket;
        else
            Open(socket);
    }
    return true;
}

void TSingleDrill::Listen()
{
    if (LaterSocket.isEmpty()) return;
    Open(LaterSocket);
    LaterSocket.clear();
}

void TSingleDrill::Open(const QString& path)
{
    Server = std::make_unique<QLocalServer>();
    // Whoever holds the lock owns the name: a socket file left there by a
    // drill that was killed is nobody's.
    QLocalServer::removeServer(path);
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!Server->listen(path)) {
        Server.reset();
        return;
    }
    connect(Server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* other = Server->nextPendingConnection()) {
            connect(other, &QLocalSocket::disconnected, other, &QObject::deleteLater);
            connect(other, &QLocalSocket::readyRead, this, [this, other] {
                if (other->readAll().contains('\n')) Raise();
            });
        }
    });
}

void TSingleDrill::Raise()
{
    if (!Window) return;
    if (Window->isMinimized()) Window->showNormal();
    Window->show();
    Window->raise();
    Window->activateWindow();
    if (QWindow* handle = Window->windowHandle()) handle->requestActivate();
}
