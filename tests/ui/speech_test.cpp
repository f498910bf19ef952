// The Speak command against a real speech-dispatcher started for the test
// (voices for English and Russian), whose output module notes each text it
// reads with its voice.

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <cstdlib>
#include <optional>

#include "app/speech/speechservice.h"
#include "app/speech/voicelanguages.h"
#include "app/speech/voicelist.h"
#include "tests/support/speechdaemon.h"
#include "tests/support/tempdir.h"
#include "tests/ui/uitest.h"

namespace {

// Waits until `done` holds, letting the window run, for at most `ms`.
template <typename F>
bool WaitFor(F done, int ms = 15000)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (done()) return true;
        QTest::qWait(20);
    }
    return done();
}

class SpeechTest : public TDrillTest, public ::testing::WithParamInterface<const char*> {
protected:
    // "house" with two Russian translations, in the parameter's code page.
    void MakeWords(const std::string& speechLines = "")
    {
        const std::string page = GetParam();
        MakeFiles(
            TwoFields,
            {{{"house", testsupport::Encode("дом", page), testsupport::Encode("здание", page), "", ""}}},
            page == "utf8" ? "Code Page=65001\n" : "", speechLines, page);
    }
    bool WaitConnected()
    {
        return WaitFor([this] {
            return Window->SpeechService()->IsReady() || !Window->SpeechService()->Problem().isEmpty();
        });
    }
    bool WaitSpoken(std::size_t lines)
    {
        return WaitFor([this, lines] { return Daemon.Spoken().size() >= lines; });
    }

    void SetUp() override
    {
        ASSERT_TRUE(Daemon.Started());
        qputenv("SPEECHD_ADDRESS", Daemon.Address().c_str());
    }

    testsupport::TSpeechDaemon Daemon{Dir};
};

}  // namespace

TEST_P(SpeechTest, SpeaksTheWordThenTheTranslationsOnEitherLayout)
{
    MakeWords();
    Open();
    ASSERT_TRUE(WaitConnected());
    ASSERT_TRUE(Window->SpeakAction()->isEnabled()) << Window->SpeakAction()->toolTip().toStdString();

    Type(0, "до");
    Key(0, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(WaitSpoken(1));
    EXPECT_EQ(Daemon.Spoken()[0], "en house");
    // The key typed nothing; the learner's typing goes on.
    EXPECT_EQ(Shown(0), "до");

    Key(0, Qt::Key_E, Qt::ControlModifier);  // Refuse
    // The Russian layout's letter of the same key.
    Letter(0, QChar(0x043B), Qt::ControlModifier);
    ASSERT_TRUE(WaitSpoken(4)) << testing::PrintToString(Daemon.Spoken());
    const std::vector<std::string> spoken = Daemon.Spoken();
    EXPECT_EQ(spoken[1], "en house");
    EXPECT_EQ(spoken[2], "ru дом");
    EXPECT_EQ(spoken[3], "ru здание");
}

TEST_P(SpeechTest, AutoSpeaksEachNewWord)
{
    MakeWords("[Speech]\nAuto=1\n");
    Open();
    ASSERT_TRUE(WaitConnected());
    ASSERT_TRUE(WaitSpoken(1));
    EXPECT_EQ(Daemon.Spoken()[0], "en house");
}

TEST_P(SpeechTest, AVoiceMissingForALanguageIsSaidOnceAndNothingElseReadsIt)
{
    MakeWords("[Speech]\nWord Language=de\n");
    Open();
    ASSERT_TRUE(WaitConnected());
    Key(0, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([this] { return !Window->statusBar()->currentMessage().isEmpty(); }));
    EXPECT_EQ(Window->statusBar()->currentMessage().toStdString(), "No voice speaks de.");
    Window->statusBar()->clearMessage();
    // After the verdict the translations are read; the word, still in a
    // language without a voice, is not, and not said again.
    Key(0, Qt::Key_E, Qt::ControlModifier);
    Key(0, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(WaitSpoken(2)) << testing::PrintToString(Daemon.Spoken());
    EXPECT_EQ(Daemon.Spoken(), (std::vector<std::string>{"ru дом", "ru здание"}));
    EXPECT_TRUE(Window->statusBar()->currentMessage().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CodePages, SpeechTest, ::testing::Values("cp1251", "utf8"));

TEST_F(TDrillTest, WithoutTheServiceSpeakIsDisabledAndSaysWhy)
{
    qputenv("SPEECHD_ADDRESS", QByteArray("unix_socket:") + Dir.File("none.sock").c_str());
    MakeFiles(OneField, {{{"house", testsupport::Encode("дом", "cp1251"), "", ""}}});
    Open();
    ASSERT_TRUE(WaitFor([this] { return !Window->SpeechService()->Problem().isEmpty(); }));
    EXPECT_FALSE(Window->SpeakAction()->isEnabled());
    const std::string tip = Window->SpeakAction()->toolTip().toStdString();
    EXPECT_NE(tip.find("The speech service cannot be reached"), std::string::npos) << tip;
    EXPECT_NE(tip.find("sudo apt-get install speech-dispatcher espeak-ng"), std::string::npos) << tip;
    // The drill goes on as before.
    Type(0, "дом");
    Key(0, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(Shown(0), "дом");
    Key(0, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Window->AnswerField->text().toStdString(), "Answer:\u2714");
}

TEST(VoiceList, IsReadOnlyWhenItHasComeWholeAndAccepted)
{
    using Languages = std::optional<std::vector<std::string>>;
    const std::string whole =
        "249-Afrikaans\taf\tnone\r\n249-Afrikaans+Adam\taf\tAdam\r\n249-Russian\tru\tnone\r\n"
        "249-odd line\r\n249-No language\t\tnone\r\n249-Afrikaans+Zed\taf\tZed\r\n"
        "249-English\ten\r\n249 OK VOICE LIST SENT\r\n";
    const struct {
        std::string Reply;
        bool Ended;
        Languages Read;
    } cases[] = {
        {whole, true, Languages({"af", "ru", "en"})},
        {"249 OK VOICE LIST SENT\r\n", true, Languages(std::vector<std::string>{})},
        // Cut anywhere before the last line end: more is to come.
        {whole.substr(0, whole.size() - 1), false, std::nullopt},
        {whole.substr(0, whole.find("249 OK")), false, std::nullopt},
        {"249-Afrikaans\taf\tnone\r\n249", false, std::nullopt},
        {"", false, std::nullopt},
        // A refusal ends the reply but lists nothing.
        {"410 ERR INVALID PARAMETER\r\n", true, std::nullopt},
        {"249-Russian\tru\tnone\r\n300 ERR\r\n", true, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VoiceListEnded(c.Reply), c.Ended) << testing::PrintToString(c.Reply);
        EXPECT_EQ(VoiceListLanguages(c.Reply), c.Read) << testing::PrintToString(c.Reply);
    }
}

TEST(VoiceList, ReadHereItGivesWhatTheClientLibraryGives)
{
    testsupport::TTempDir dir;
    testsupport::TSpeechDaemon daemon(dir);
    ASSERT_TRUE(daemon.Started());
    qputenv("SPEECHD_ADDRESS", daemon.Address().c_str());
    char* error = nullptr;
    SPDConnection* connection = spd_open2("verbilo", "test", nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
    std::free(error);
    ASSERT_NE(connection, nullptr);
    const std::optional<std::vector<std::string>> asked = AskVoiceLanguages();
    const std::vector<std::string> listed = ListVoiceLanguages(connection);
    spd_close(connection);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(*asked, listed);
    EXPECT_EQ(listed, (std::vector<std::string>{"en", "ru"}));

    // A service on another kind of address is left to the library.
    qputenv("SPEECHD_ADDRESS", "inet_socket:127.0.0.1:1");
    EXPECT_FALSE(AskVoiceLanguages().has_value());
}
