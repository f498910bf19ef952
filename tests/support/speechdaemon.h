#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

namespace testsupport {

class TTempDir;

// A private speech-dispatcher in a folder of the test's, with voices for
// English ("en") and Russian ("ru") only. Its output module notes every
// text it is given, as "voice text", before espeak-ng reads it into no
// sound device. Programs reach it through SPEECHD_ADDRESS.
class TSpeechDaemon {
public:
    explicit TSpeechDaemon(const TTempDir& dir);
    ~TSpeechDaemon();
    TSpeechDaemon(const TSpeechDaemon&) = delete;
    TSpeechDaemon& operator=(const TSpeechDaemon&) = delete;

    // False when the service did not come up.
    bool Started() const { return Running; }
    // "unix_socket:<path>", the value of SPEECHD_ADDRESS that reaches it.
    std::string Address() const { return "unix_socket:" + Socket; }
    // What the voices have read so far, a line each.
    std::vector<std::string> Spoken() const;

private:
    std::string Config;
    std::string Socket;
    std::string Log;
    QProcess Daemon;
    bool Running = false;
};

}  // namespace testsupport
