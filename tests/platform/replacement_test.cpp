// Settings saved as one replacement, files that are no settings files, the
// temporary files a killed replacement leaves, and the lock of one drill.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/instancelock.h"
#include "platform/profile.h"
#include "platform/replacefile.h"
#include "tests/support/tempdir.h"

using testsupport::ReadAll;
using testsupport::TTempDir;
using testsupport::WriteAll;

namespace {

TEST(ProfileEdit, ManyKeysAreOneSaveWithTheBytesOfOneWriteEach)
{
    TTempDir dir;
    const std::string one = dir.File("one.ini");
    const std::string many = dir.File("many.ini");
    const std::string start = "[Database]\r\nMaximum Count=10\r\n; kept\r\n[Keys]\r\nKeys=0\r\n";
    WriteAll(one, start);
    WriteAll(many, start);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {{"Keys", "Key0", "1,0,1,1,1,1,1,1,1"},
                  {"Keys", "Keys", "1"},
                  {"Ages", "Ages", "0"},
                  {"Database", "Maximum Count", "12"},
                  {"database", "file name", "w.dbf"}};
    for (const auto& w : writes) ASSERT_TRUE(WriteProfileString(one, w.section, w.key, w.value));
    TProfileEdit edit(many);
    for (const auto& w : writes) ASSERT_TRUE(edit.Put(w.section, w.key, w.value));
    // Nothing reaches the file before the save.
    EXPECT_EQ(ReadAll(many), start);
    ASSERT_TRUE(edit.Save());
    EXPECT_EQ(ReadAll(many), ReadAll(one));
}

TEST(ProfileEdit, WhatIsNoRegularFileReadsAsDefaultsAndIsNeverWritten)
{
    TTempDir dir;
    const std::string pipe = dir.File("pipe.ini");
    const std::string folder = dir.File("folder.ini");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    for (const std::string& path : {pipe, folder}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(IsNoFile(path));
        EXPECT_FALSE(FileExists(path));
        // A pipe without a writer would block a reader for ever.
        EXPECT_EQ(GetProfileString(path, "Database", "Maximum Count", "10", 129), "10");
        EXPECT_FALSE(WriteProfileString(path, "Database", "Maximum Count", "12"));
        TProfileEdit edit(path);
        EXPECT_FALSE(edit.Put("Database", "Maximum Count", "12"));
        EXPECT_FALSE(edit.Save());
        EXPECT_FALSE(std::filesystem::is_regular_file(path));
    }
    EXPECT_FALSE(IsNoFile(dir.File("missing.ini")));
    WriteAll(dir.File("empty.ini"), "");
    EXPECT_FALSE(IsNoFile(dir.File("empty.ini")));
}

TEST(StaleTemporaries, OnlyOldOnesThatNoWriterHoldsGo)
{
    TTempDir dir;
    const std::string file = dir.File("words.dbf");
    WriteAll(file, "table");
    const auto make = [&](const std::string& name, bool old, const std::string& bytes = "part") {
        const std::string path = dir.File(name);
        WriteAll(path, bytes);
        if (old) {
            const auto then = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
            std::filesystem::last_write_time(path, then);
        }
        return path;
    };
    const std::string stale = make("words.dbf.tmp-Ab12Cd", true);
    // Killed a moment ago in the middle of its bytes.
    const std::string killed = make("words.dbf.tmp-Kk00Ll", false);
    const std::string staleEmpty = make("words.dbf.tmp-Ee11Ff", true, "");
    // Just made by a writer that has not locked it yet.
    const std::string fresh = make("words.dbf.tmp-Xy34Zw", false, "");
    const std::string held = make("words.dbf.tmp-Hh56Jj", true);
    const std::string other = make("other.dbf.tmp-Ab12Cd", true);
    const std::string longer = make("words.dbf.tmp-Ab12Cd7", true);
    const int writer = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    RemoveStaleTemporaries(file);
    for (const std::string& gone : {stale, killed, staleEmpty})
        EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
    for (const std::string& kept : {fresh, held, other, longer, file})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
    ::close(writer);

    // Every replacement cleans up first.
    ASSERT_EQ(ReplaceFile(file, "new table", 0644), 0);
    EXPECT_FALSE(std::filesystem::exists(held));
    EXPECT_EQ(ReadAll(file), "new table");
}

TEST(InstanceLock, OneHolderPerNameUntilItLetsGo)
{
    TTempDir dir;
    TInstanceLock first;
    TInstanceLock second;
    ASSERT_TRUE(first.Take(dir.Path(), "verbilo-1-2"));
    EXPECT_TRUE(first.Held());
    // Open-file locks of another descriptor conflict as another process's do.
    EXPECT_FALSE(second.Take(dir.Path(), "verbilo-1-2"));
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.Take(dir.Path(), "verbilo-1-3"));
    // Moving over to another table lets the first go.
    EXPECT_TRUE(first.Take(dir.Path(), "verbilo-1-4"));
    EXPECT_TRUE(second.Take(dir.Path(), "verbilo-1-2"));
    first.Release();
    EXPECT_TRUE(second.Take(dir.Path(), "verbilo-1-4"));
}

TEST(InstanceLock, TheNameIsTheFilesDeviceAndInodeWhateverThePath)
{
    TTempDir dir;
    const std::string file = dir.File("words.dbf");
    WriteAll(file, "table");
    std::filesystem::create_symlink(file, dir.File("link.dbf"));
    std::filesystem::create_hard_link(file, dir.File("hard.dbf"));
    WriteAll(dir.File("other.dbf"), "table");
    const auto name = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        const std::string result = TableInstanceName(fd);
        ::close(fd);
        return result;
    };
    EXPECT_FALSE(name(file).empty());
    EXPECT_EQ(name(dir.File("link.dbf")), name(file));
    EXPECT_EQ(name(dir.File("hard.dbf")), name(file));
    EXPECT_NE(name(dir.File("other.dbf")), name(file));
}

}  // namespace
