#include "app/speech/speechconnection.h"

#include <QCoreApplication>
#include <cstdlib>
#include <optional>

#include "app/speech/voicelanguages.h"

TSpeechConnection::~TSpeechConnection()
{
    if (Connection) spd_close(Connection);
}

void TSpeechConnection::Open()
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
        std::free(error);
        if (reason.startsWith(QLatin1String("Error: "))) reason.remove(0, 7);
        if (reason.endsWith(QLatin1Char('.'))) reason.chop(1);
        emit Failed(QCoreApplication::translate("TSpeechService", "The speech service cannot be reached%1.")
                        .arg(reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
        return;
    }
    // espeak-ng alone brings thousands of voices, a few dozen languages.
    if (std::optional<std::vector<std::string>> languages = AskVoiceLanguages())
        Languages = std::move(*languages);
    else
        Languages = ListVoiceLanguages(Connection);
    if (Languages.empty()) {
        spd_close(Connection);
        Connection = nullptr;
        emit Failed(QCoreApplication::translate("TSpeechService", "The speech service has no voice."));
        return;
    }
    QStringList languages;
    for (const std::string& language : Languages) languages << QString::fromStdString(language);
    emit Opened(languages);
}

void TSpeechConnection::Say(const std::vector<TUtterance>& texts)
{
    if (!Connection) return;
    spd_cancel(Connection);
    for (const TUtterance& text : texts) {
        if (!text.Language.empty()) {
            const std::string language = VoiceLanguage(Languages, text.Language);
            if (language.empty()) {
                emit VoiceMissing(QString::fromStdString(text.Language));
                continue;
            }
            spd_set_language(Connection, language.c_str());
        }
        // Of the service's priorities, "message" queues each text after
        // the one before; a "text" would cut off the one being read.
        spd_say(Connection, SPD_MESSAGE, text.Text.c_str());
    }
}

void TSpeechConnection::Cancel()
{
    if (Connection) spd_cancel(Connection);
}
