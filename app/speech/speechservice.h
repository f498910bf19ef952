#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "drill/spokenquestion.h"

class QThread;
class TSpeechConnection;

// The desktop's speech service (speech-dispatcher), reached on a thread of
// its own: connecting may start the service and take a while, and nothing
// the window does waits for it. Until Connect has been called and the
// service has answered, the service is neither ready nor known missing.
class TSpeechService : public QObject {
    Q_OBJECT
public:
    explicit TSpeechService(QObject* parent = nullptr);
    ~TSpeechService() override;

    // Starts connecting; once is enough.
    void Connect();
    bool IsReady() const { return Ready; }
    // Why nothing can be spoken, once the service has answered so.
    const QString& Problem() const { return Failure; }

    // Speaks the texts in order, each in its language, after stopping what
    // is spoken now. A text whose language no voice reads is left out and
    // reported by VoiceMissing.
    void Speak(const std::vector<TUtterance>& texts);
    void Stop();

signals:
    void Connected();
    void Unavailable(const QString& reason);
    void VoiceMissing(const QString& language);

private:
    QThread* Thread = nullptr;
    TSpeechConnection* Connection = nullptr;
    bool Ready = false;
    QString Failure;
};
