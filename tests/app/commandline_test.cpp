// The program's command line: verbilo [TABLE], --help and --version, read
// by the built program as a process of its own, and the pieces it is read
// with.

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/commandline.h"
#include "tests/support/dbfixture.h"
#include "tests/support/englishlocale.h"
#include "tests/support/tempdir.h"

namespace {

struct TRun {
    int Status = -1;
    QString Out;
    QString Err;
};

class CommandLine : public ::testing::Test {
protected:
    // The program with `arguments`, in `environment` (the test's own, in an
    // English locale, when empty), until it ends.
    TRun Run(const QStringList& arguments, QProcessEnvironment environment = {})
    {
        if (environment.isEmpty())
            environment = testsupport::EnglishLocale(QProcessEnvironment::systemEnvironment());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(VERBILO_BINARY_DIR "/verbilo"), arguments);
        EXPECT_TRUE(program.waitForFinished(10000)) << arguments.join(u' ').toStdString();
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromLocal8Bit(program.readAllStandardOutput()),
                QString::fromLocal8Bit(program.readAllStandardError())};
    }
    // No display and no platform named: what a terminal without a desktop
    // (a login over ssh, a package check) gives the program.
    QProcessEnvironment WithoutDisplay(const char* lang = "C.UTF-8")
    {
        QProcessEnvironment env = testsupport::EnglishLocale(QProcessEnvironment::systemEnvironment());
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
        env.insert("LANG", lang);
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(Dir.File("config")));
        return env;
    }

    testsupport::TTempDir Dir;
};

TEST_F(CommandLine, VersionAndHelpNeedNoDisplay)
{
    const TRun version = Run({"--version"}, WithoutDisplay());
    EXPECT_EQ(version.Status, 0) << version.Err.toStdString();
    EXPECT_EQ(version.Out, "verbilo " + QStringLiteral(VERBILO_VERSION) + "\n");
    EXPECT_EQ(Run({"-v"}, WithoutDisplay()).Out, version.Out);

    const TRun help = Run({"--help"}, WithoutDisplay());
    EXPECT_EQ(help.Status, 0) << help.Err.toStdString();
    EXPECT_TRUE(help.Out.contains("[options] [TABLE]")) << help.Out.toStdString();
    EXPECT_TRUE(help.Out.contains("--version")) << help.Out.toStdString();
    EXPECT_TRUE(help.Out.contains("\"File Name\"")) << help.Out.toStdString();
    // Nothing is written: no first start, no settings file.
    EXPECT_FALSE(std::filesystem::exists(Dir.File("config")));
}

TEST_F(CommandLine, HelpSpeaksTheInterfacesLanguage)
{
    const TRun help = Run({"--help"}, WithoutDisplay("ru_RU.UTF-8"));
    EXPECT_EQ(help.Status, 0);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("вместо «File Name» из настроек")))
        << help.Out.toStdString();
    // Qt's own part of the help, from Qt's translation.
    EXPECT_FALSE(help.Out.contains("Displays version information")) << help.Out.toStdString();
}

TEST_F(CommandLine, AWrongCommandLineIsToldAndEndsWithStatusOne)
{
    QProcessEnvironment env = WithoutDisplay();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const TRun unknown = Run({"--bogus"}, env);
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_TRUE(unknown.Err.contains("bogus")) << unknown.Err.toStdString();
    const TRun two = Run({"a.dbf", "b.dbf"}, env);
    EXPECT_EQ(two.Status, 1);
    EXPECT_TRUE(two.Err.contains("one table at most, not 2")) << two.Err.toStdString();
    EXPECT_TRUE(unknown.Out.isEmpty() && two.Out.isEmpty());
}

TEST(AsksForTextOnly, HelpAndVersionBeforeAnyTable)
{
    const struct {
        std::vector<std::string> raw;
        bool expected;
    } cases[] = {
        {{}, false},
        {{"words.dbf"}, false},
        {{"--help"}, true},
        {{"words.dbf", "-h"}, true},
        {{"--version"}, true},
        {{"-v"}, true},
        {{"--help-all"}, true},
        // After "--" every argument is a file name, also "--help".
        {{"--", "--help"}, false},
        {{"--helpful.dbf"}, false},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const std::string& r : c.raw) joined += r + " ";
        EXPECT_EQ(AsksForTextOnly(c.raw), c.expected) << joined;
    }
}

TEST(RawArgument, KeepsTheBytesOfAFileName)
{
    // A name in Latin-1 bytes, which a UTF-8 locale cannot read: the text
    // shown has a replacement character, the file its own bytes.
    const std::string latin1 = "W\xf6rter.dbf";
    const QString shown = QString::fromLocal8Bit(latin1.data(), static_cast<qsizetype>(latin1.size()));
    EXPECT_EQ(RawArgument(shown, {"--", latin1}), latin1);
    EXPECT_EQ(RawArgument(QStringLiteral("plain.dbf"), {"x.dbf", "plain.dbf"}), "plain.dbf");
    EXPECT_EQ(RawArgument(QStringLiteral("Wörter.dbf"), {}), "W\xc3\xb6rter.dbf");
}

}  // namespace
