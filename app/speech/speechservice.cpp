#include "app/speech/speechservice.h"

#include <QThread>
#include <vector>

#include "app/speech/speechconnection.h"

TSpeechService::TSpeechService(QObject* parent) : QObject(parent) {}

TSpeechService::~TSpeechService()
{
    if (!Thread) return;
    // The connection closes on its own thread as that ends.
    Thread->quit();
    // A connection still being made (a service starting, or listing its
    // thousands of voices) is not waited for beyond a moment: the program
    // ends without it, and the thread with the process. Such a thread is
    // kept where it can still be reached, as the running thread it is,
    // not lost memory.
    if (Thread->wait(QDeadlineTimer(1000))) {
        delete Thread;
        return;
    }
    // Never destroyed: a list freed with the other statics as the process
    // ends would leave the thread unreachable after all.
    static auto* const unfinished = new std::vector<QThread*>;
    unfinished->push_back(Thread);
}

void TSpeechService::Connect()
{
    if (Thread) return;
    Thread = new QThread;
    Thread->setObjectName(QStringLiteral("speech"));
    Connection = new TSpeechConnection;
    Connection->moveToThread(Thread);
    connect(Connection, &TSpeechConnection::Opened, this, [this] {
        Ready = true;
        emit Connected();
    });
    connect(Connection, &TSpeechConnection::Failed, this, [this](const QString& reason) {
        Failure = reason;
        emit Unavailable(reason);
    });
    connect(Connection, &TSpeechConnection::VoiceMissing, this, &TSpeechService::VoiceMissing);
    connect(Thread, &QThread::finished, Connection, &QObject::deleteLater);
    Thread->start();
    QMetaObject::invokeMethod(Connection, [connection = Connection] { connection->Open(); });
}

void TSpeechService::Speak(const std::vector<TUtterance>& texts)
{
    if (Ready)
        QMetaObject::invokeMethod(Connection, [connection = Connection, texts] { connection->Say(texts); });
}

void TSpeechService::Stop()
{
    if (Ready) QMetaObject::invokeMethod(Connection, [connection = Connection] { connection->Cancel(); });
}
