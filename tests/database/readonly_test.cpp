// A table the user may read but not write cannot be drilled: its answers
// could never be kept. Opening it must say so instead of drilling in vain.
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dbtest.h"

namespace {

constexpr const char* CannotOpen = "Cannot open database file.\r\nPlease specify the correct path.";

class ReadOnlyTableTest : public TDbTest {};

TEST_F(ReadOnlyTableTest, IsRefusedWithTheCannotOpenMessage)
{
    MakeTable(PlainFields, {{{"w", "a"}}});
    const auto original = testsupport::ReadBytes(TablePath);
    namespace fs = std::filesystem;
    fs::permissions(TablePath, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(Dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(IniPath, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    // Root may write any file, so the check runs as an ordinary user: when
    // the test runs as root, a child process gives up its rights first.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        TFakeHost host;
        TDBFile db(*Options, host, Clock);
        const bool refused = !db.IsOpen() && host.Problems.size() == 1 && host.Problems[0] == CannotOpen;
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened or wrong message; 3: could not drop rights";
    EXPECT_EQ(testsupport::ReadBytes(TablePath), original);
}

}  // namespace
