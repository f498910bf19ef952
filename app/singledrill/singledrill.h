#pragma once

#include <QObject>
#include <memory>

#include "platform/instancelock.h"

class QLocalServer;
class QWidget;

// One drill per table on this machine. Two drills of one table would each
// write their answers over the other's; a second start on a table already
// drilled brings that drill's window to the front instead.
//
// Which process drills a table is decided by an advisory lock named after
// the table file's device and inode (every path to the file names it, and
// the lock goes with its process however that ends); the drill holding it
// listens on a local socket of the same name, through which a second start
// asks it to come to the front.
class TSingleDrill : public QObject {
    Q_OBJECT
public:
    explicit TSingleDrill(QWidget* window);
    ~TSingleDrill() override;

    // Claims the table open on descriptor `table` for this process, letting
    // go of the one claimed before. False when another process drills it:
    // that one has been asked to bring its window to the front. The socket
    // of the claimed table opens at once, or with `listenLater` at Listen
    // (a second start finding the table claimed waits for the socket).
    bool Claim(int table, bool listenLater = false);
    // Opens the socket of the table claimed last, unless it is open.
    void Listen();
    // Whether a table has been claimed: a window that never claimed (one
    // built by a test) keeps to that when it changes tables.
    bool Active() const { return Claimed; }

private:
    void Open(const QString& path);
    void Raise();

    QWidget* Window;
    TInstanceLock Lock;
    std::unique_ptr<QLocalServer> Server;
    bool Claimed = false;
    // The socket Listen is to open.
    QString LaterSocket;
};
