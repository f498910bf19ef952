#include "app/speech/voicelanguages.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QString>
#include <cstdlib>

#include "app/speech/voicelist.h"

namespace {

// How long the service may take to list its voices: it takes a good part
// of a second for espeak-ng's thousands.
constexpr int ListMilliseconds = 10000;

}  // namespace

std::optional<std::vector<std::string>> AskVoiceLanguages()
{
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    if (!address) return std::nullopt;
    QString path;
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name)
        path = QString::fromLocal8Bit(address->unix_socket_name);
    SPDConnectionAddress__free(address);
    if (path.isEmpty()) return std::nullopt;

    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(ListMilliseconds)) return std::nullopt;
    socket.write("LIST SYNTHESIS_VOICES\r\n");
    std::string reply;
    QDeadlineTimer deadline(ListMilliseconds);
    while (!VoiceListEnded(reply)) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return std::nullopt;
        const QByteArray received = socket.readAll();
        reply.append(received.constData(), std::size_t(received.size()));
    }
    // Closed without a goodbye: the service would answer one to a socket
    // already gone, and log that it could not.
    return VoiceListLanguages(reply);
}

std::vector<std::string> ListVoiceLanguages(SPDConnection* connection)
{
    std::vector<std::string> languages;
    if (SPDVoice** voices = spd_list_synthesis_voices(connection)) {
        for (SPDVoice** voice = voices; *voice; ++voice) {
            if ((*voice)->language) AddVoiceLanguage(languages, (*voice)->language);
        }
        free_spd_voices(voices);
    }
    return languages;
}
