#include "tests/support/speechdaemon.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/dbfixture.h"
#include "tests/support/tempdir.h"

namespace testsupport {

TSpeechDaemon::TSpeechDaemon(const TTempDir& dir)
    : Config(dir.File("speechd")), Socket(dir.File("speechd.sock")), Log(dir.File("spoken.log"))
{
    const std::string home = dir.File("speechd-home");
    const std::string logs = dir.File("speechd-log");
    for (const std::string& folder : {Config + "/modules", home, logs})
        std::filesystem::create_directories(folder);
    WriteTextFile(Config + "/speechd.conf", "LogLevel 3\nLogDir \"" + logs +
                                                "\"\nAudioOutputMethod \"libao\"\n"
                                                "AddModule \"logspeak\" \"sd_generic\" \"logspeak.conf\"\n"
                                                "DefaultModule logspeak\nDefaultLanguage \"en\"\n");
    WriteTextFile(Config + "/modules/logspeak.conf",
                  "GenericExecuteSynth \"echo '$VOICE' '$DATA' >> " + Log +
                      "; printf %s '$DATA' | espeak-ng -v $VOICE --stdin -w /dev/null\"\n"
                      "GenericCmdDependency \"espeak-ng\"\n"
                      "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
                      "GenericLanguage \"ru\" \"ru\" \"utf-8\"\n"
                      "AddVoice \"en\" \"MALE1\" \"en\"\nAddVoice \"ru\" \"MALE1\" \"ru\"\n");
    // libao's null driver: the sound goes nowhere.
    WriteTextFile(home + "/.libao", "default_driver=null\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home));
    Daemon.setProcessEnvironment(environment);
    Daemon.start("speech-dispatcher",
                 {"-s", "-t", "0", "-C", QString::fromStdString(Config), "-c", "unix_socket", "-S",
                  QString::fromStdString(Socket), "-P", QString::fromStdString(dir.File("speechd.pid"))});
    if (!Daemon.waitForStarted(10000)) return;
    for (int waited = 0; waited < 10000 && !Running; waited += 20) {
        Running = std::filesystem::exists(Socket);
        if (!Running) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TSpeechDaemon::~TSpeechDaemon()
{
    Daemon.terminate();
    if (!Daemon.waitForFinished(3000)) Daemon.kill();
    Daemon.waitForFinished(3000);
}

std::vector<std::string> TSpeechDaemon::Spoken() const
{
    std::vector<std::string> lines;
    std::ifstream in(Log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace testsupport
