#include "app/speech/speechservice.h"

#include <libspeechd.h>

#include <QCoreApplication>

// The client side of the service: lives on the service's thread, where
// every call into the library is made, one at a time.
class TSpeechConnection : public QObject {
public:
    ~TSpeechConnection() override
    {
        if (Connection) spd_close(Connection);
    }

    // The service's answer: the languages of its voices, or why it has none.
    bool Open(std::vector<std::string>& languages, QString& problem)
    {
        char* error = nullptr;
        // The service is started when it is installed but not running, as
        // screen readers start it; not when SPEECHD_ADDRESS names where it
        // runs: one started here would serve its own default address, not
        // that one.
        const int spawn = qEnvironmentVariableIsEmpty("SPEECHD_ADDRESS") ? 1 : 0;
        Connection = spd_open2("verbilo", "drill", nullptr, SPD_MODE_THREADED, nullptr, spawn, &error);
        if (!Connection) {
            QString reason = error ? QString::fromUtf8(error).trimmed() : QString();
            if (reason.startsWith(QLatin1String("Error: "))) reason.remove(0, 7);
            if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
            problem = QCoreApplication::translate("TSpeechService", "The speech service cannot be reached%1.")
                          .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
            free(error);
            return false;
        }
        if (SPDVoice** voices = spd_list_synthesis_voices(Connection)) {
            for (SPDVoice** voice = voices; *voice; ++voice)
                if ((*voice)->language && (*voice)->language[0]) languages.emplace_back((*voice)->language);
            free_spd_voices(voices);
        }
        if (languages.empty()) {
            problem = QCoreApplication::translate("TSpeechService", "The speech service has no voice.");
            spd_close(Connection);
            Connection = nullptr;
            return false;
        }
        return true;
    }

    // The languages already reported missing, so that each is said once.
    void Say(const std::vector<TUtterance>& texts, const std::vector<std::string>& languages,
             std::vector<std::string>& missing)
    {
        if (!Connection) return;
        spd_cancel(Connection);
        for (const TUtterance& text : texts) {
            if (!text.Language.empty()) {
                const std::string language = VoiceLanguage(languages, text.Language);
                if (language.empty()) {
                    missing.push_back(text.Language);
                    continue;
                }
                spd_set_language(Connection, language.c_str());
            }
            // Of the service's priorities, "message" queues each text after
            // the one before; a "text" would cut off the one being read.
            spd_say(Connection, SPD_MESSAGE, text.Text.c_str());
        }
    }

    void Cancel()
    {
        if (Connection) spd_cancel(Connection);
    }

private:
    SPDConnection* Connection = nullptr;
};

TSpeechService::TSpeechService(QObject* parent) : QObject(parent)
{
    Thread.setObjectName(QStringLiteral("speech"));
}

TSpeechService::~TSpeechService()
{
    if (!Started) return;
    // A connection still being made is waited for; then the connection
    // closes here, its thread having ended.
    Thread.quit();
    Thread.wait();
    delete Connection;
}

void TSpeechService::Connect()
{
    if (Started) return;
    Started = true;
    Connection = new TSpeechConnection;
    Connection->moveToThread(&Thread);
    Thread.start();
    QMetaObject::invokeMethod(Connection, [this, connection = Connection] {
        std::vector<std::string> languages;
        QString problem;
        const bool open = connection->Open(languages, problem);
        QMetaObject::invokeMethod(this, [this, open, languages, problem] {
            if (open) {
                Ready = true;
                VoiceLanguages = languages;
                emit Connected();
            } else {
                Failure = problem;
                emit Unavailable(problem);
            }
        });
    });
}

void TSpeechService::Speak(const std::vector<TUtterance>& texts)
{
    if (!Ready) return;
    QMetaObject::invokeMethod(Connection, [this, connection = Connection, texts, languages = VoiceLanguages] {
        std::vector<std::string> missing;
        connection->Say(texts, languages, missing);
        if (missing.empty()) return;
        QMetaObject::invokeMethod(this, [this, missing] {
            for (const std::string& language : missing) emit VoiceMissing(QString::fromStdString(language));
        });
    });
}

void TSpeechService::Stop()
{
    if (Ready) QMetaObject::invokeMethod(Connection, [connection = Connection] { connection->Cancel(); });
}
