// One drill per table: a window that has claimed its table claims every
// table it moves over to, and one drilled by another process brings that
// drill forward and ends this one. The other drill is played by the test:
// its lock and its socket.

#include <QLocalServer>
#include <QLocalSocket>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

#include "platform/instancelock.h"
#include "tests/ui/uitest.h"

namespace {

class SingleDrill : public TDrillTest {
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(Runtime);
        std::filesystem::permissions(Runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_RUNTIME_DIR"); }

    static std::string NameOf(const std::string& table)
    {
        const int fd = ::open(table.c_str(), O_RDONLY);
        const std::string name = TableInstanceName(fd);
        ::close(fd);
        return name;
    }

    // Options OK with `table` under File:.
    void MoveTo(const std::string& table)
    {
        QTimer::singleShot(0, [table] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("121"))->setText(QString::fromStdString(table));
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        Window->CmOptions();
    }

    std::string Runtime = Dir.File("runtime");
    std::string Other = Dir.File("other.dbf");
};

TEST_F(SingleDrill, MovingToATableNobodyDrillsClaimsItAndLetsTheOldOneGo)
{
    MakeFiles(OneField, {{{"Hund", "dog"}}});
    testsupport::MakeTable(Other, OneField, {{{"Katze", "cat"}}});
    Open();
    ASSERT_TRUE(Window->ClaimTable());
    TInstanceLock probe;
    EXPECT_FALSE(probe.Take(InstanceFolder(), NameOf(Table)));

    MoveTo(Other);
    ASSERT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->Database->Word(), "Katze");
    EXPECT_TRUE(probe.Take(InstanceFolder(), NameOf(Table))) << "the old table is free";
    probe.Release();
    EXPECT_FALSE(probe.Take(InstanceFolder(), NameOf(Other)));
}

TEST_F(SingleDrill, MovingToATableDrilledElsewhereBringsThatDrillForwardAndEndsThisOne)
{
    MakeFiles(OneField, {{{"Hund", "dog"}}});
    testsupport::MakeTable(Other, OneField, {{{"Katze", "cat"}}});
    const auto otherBefore = testsupport::ReadBytes(Other);
    Open();
    ASSERT_TRUE(Window->ClaimTable());

    const std::string name = NameOf(Other);
    TInstanceLock elsewhere;
    ASSERT_TRUE(elsewhere.Take(InstanceFolder(), name));
    QLocalServer server;
    const QString socket = QString::fromStdString(InstanceFolder() + "/" + name + ".socket");
    ASSERT_TRUE(server.listen(socket));
    QByteArray asked;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* drill = server.nextPendingConnection()) {
            drill->waitForReadyRead(1000);
            asked += drill->readAll();
            drill->deleteLater();
        }
    });

    MoveTo(Other);
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked == "raise\n"; }, 5000)) << asked.toStdString();
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(testsupport::ReadBytes(Other), otherBefore);
}

// The drill claims its table before it shows, and answers a second start
// through its socket once its first question is on the screen; until then
// the second start finds no socket and waits.
TEST_F(SingleDrill, TheSocketOpensAtTheFirstPaintAndThenRaisesTheDrill)
{
    MakeFiles(OneField, {{{"Hund", "dog"}}});
    Window = std::make_unique<TVerbiloDlg>(IniFile);
    ASSERT_TRUE(Window->ClaimTable());
    TInstanceLock probe;
    EXPECT_FALSE(probe.Take(InstanceFolder(), NameOf(Table))) << "claimed before the window shows";
    const QString socket = QString::fromStdString(InstanceFolder() + "/" + NameOf(Table) + ".socket");
    QLocalSocket early;
    early.connectToServer(socket);
    EXPECT_FALSE(early.waitForConnected(100));

    Window->SetupWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window->FirstPaintDone(); }, 5000));
    Window->showMinimized();
    ASSERT_TRUE(Window->isMinimized());
    QLocalSocket second;
    second.connectToServer(socket);
    ASSERT_TRUE(second.waitForConnected(1000));
    second.write("raise\n");
    second.waitForBytesWritten(1000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Window->isMinimized(); }, 5000));
}

// A window that is never painted (kept on another workspace) still opens
// its socket, well within the five seconds a second start waits.
TEST_F(SingleDrill, TheSocketOpensWithoutAPaintWithinASecond)
{
    MakeFiles(OneField, {{{"Hund", "dog"}}});
    Window = std::make_unique<TVerbiloDlg>(IniFile);
    ASSERT_TRUE(Window->ClaimTable());
    const QString socket = QString::fromStdString(InstanceFolder() + "/" + NameOf(Table) + ".socket");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QLocalSocket second;
            second.connectToServer(socket);
            return second.waitForConnected(50);
        },
        3000));
    EXPECT_FALSE(Window->FirstPaintDone());
}

}  // namespace
