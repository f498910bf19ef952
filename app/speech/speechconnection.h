#pragma once

#include <libspeechd.h>

#include <QObject>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "drill/spokenquestion.h"

// The client side of the speech service: lives on the service's thread,
// where every call into the client library is made, one at a time. What
// it learns goes back as signals, which reach the window's thread queued
// and are dropped when the receiver is gone.
class TSpeechConnection : public QObject {
    Q_OBJECT
public:
    ~TSpeechConnection() override;

    // Connects and lists the languages the service's voices speak.
    void Open();
    // Stops what is spoken and reads the texts in order, each in its
    // language; a text whose language no voice reads is left out.
    void Say(const std::vector<TUtterance>& texts);
    void Cancel();

signals:
    void Opened(const QStringList& languages);
    void Failed(const QString& reason);
    void VoiceMissing(const QString& language);

private:
    SPDConnection* Connection = nullptr;
    std::vector<std::string> Languages;
};
