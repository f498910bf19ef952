#include "platform/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>

#include "plainuser.h"
#include "tests/support/tempdir.h"

using testsupport::ReadAll;
using testsupport::TTempDir;
using testsupport::WriteAll;

namespace {

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
};

TEST(Profile, ReadsValuesTheWayProfileFunctionsDo)
{
    const ReadCase cases[] = {
        {"exact", "[Database]\nFile Name=words.dbf\n", "Database", "File Name", "words.dbf"},
        {"names ignore case", "[dAtAbAsE]\nfile name=w.dbf\n", "Database", "FILE NAME", "w.dbf"},
        {"blanks around value dropped", "[Database]\n  File Name =   w x.dbf  \n", "Database", "File Name",
         "w x.dbf"},
        {"double quotes removed", "[Database]\nFile Name=\" spaced \"\n", "Database", "File Name",
         " spaced "},
        {"single quotes removed", "[Database]\nFile Name='q'\n", "Database", "File Name", "q"},
        {"unmatched quote kept", "[Database]\nFile Name=\"q\n", "Database", "File Name", "\"q"},
        {"crlf line ends", "[Ages]\r\nAges=2\r\nAge0=1:1\r\n", "Ages", "Age0", "1:1"},
        {"missing key gives default", "[Database]\nOther=1\n", "Database", "File Name", "default"},
        {"key of another section not seen", "[Ages]\nFile Name=x\n[Database]\n", "Database", "File Name",
         "default"},
        {"comment not a key", "[Database]\n;File Name=x\n", "Database", "File Name", "default"},
        {"first of repeated keys", "[Database]\nKey=1\nKey=2\n", "Database", "Key", "1"},
        {"no final line end", "[Database]\nKey=last", "Database", "Key", "last"},
        {"empty value", "[Database]\nKey=\n", "Database", "Key", ""},
        {"byte order mark before the first section", "\xEF\xBB\xBF[Database]\nFile Name=w.dbf\n", "Database",
         "File Name", "w.dbf"},
    };
    TTempDir dir;
    for (const ReadCase& c : cases) {
        WriteAll(dir.File("v.ini"), c.file);
        EXPECT_EQ(GetProfileString(dir.File("v.ini"), c.section, c.key, "default", 129), c.expected)
            << c.name;
    }
}

TEST(Profile, ReturnsAtMostSizeMinusOneCharacters)
{
    TTempDir dir;
    WriteAll(dir.File("v.ini"), "[S]\nK=" + std::string(200, 'x') + "\n");
    EXPECT_EQ(GetProfileString(dir.File("v.ini"), "S", "K", "", 129), std::string(128, 'x'));
    EXPECT_EQ(GetProfileString(dir.File("v.ini"), "S", "Missing", "abcdef", 4), "abc");
}

TEST(Profile, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    TTempDir dir;
    const std::string file = dir.File("sub/folder/v.ini");
    EXPECT_EQ(GetProfileString(file, "Database", "Maximum Count", "10", 129), "10");
    ASSERT_TRUE(WriteProfileString(file, "Database", "Maximum Count", "12"));
    EXPECT_EQ(ReadAll(file), "[Database]\nMaximum Count=12\n");
    EXPECT_EQ(GetProfileString(file, "database", "maximum count", "10", 129), "12");
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(Profile, WritesChangeOnlyWhatTheyMust)
{
    const WriteCase cases[] = {
        {"replace in place keeps other lines",
         "; my notes\n[Database]\nFile Name=old.dbf\n\nUnknown = kept  \n[Ages]\nAges=0\n", "Database",
         "file name", "new.dbf",
         "; my notes\n[Database]\nfile name=new.dbf\n\nUnknown = kept  \n[Ages]\nAges=0\n"},
        {"new key at end of its section, before the blank line", "[Database]\nA=1\n\n[Ages]\nAges=0\n",
         "Database", "B", "2", "[Database]\nA=1\nB=2\n\n[Ages]\nAges=0\n"},
        {"new section at end of file", "[Database]\nA=1\n", "Keys", "Keys", "10",
         "[Database]\nA=1\n\n[Keys]\nKeys=10\n"},
        {"crlf file keeps crlf", "[Database]\r\nA=1\r\n", "Database", "B", "2",
         "[Database]\r\nA=1\r\nB=2\r\n"},
        {"crlf replace keeps crlf", "[Database]\r\nA=1\r\n; c\r\n", "Database", "A", "9",
         "[Database]\r\nA=9\r\n; c\r\n"},
        {"last line without line end", "[Database]\nA=1", "Database", "B", "2", "[Database]\nA=1\nB=2\n"},
        {"section header matched without case", "[DATABASE]\nA=1\n", "Database", "A", "3",
         "[DATABASE]\nA=3\n"},
    };
    TTempDir dir;
    for (const WriteCase& c : cases) {
        WriteAll(dir.File("v.ini"), c.before);
        ASSERT_TRUE(WriteProfileString(dir.File("v.ini"), c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ReadAll(dir.File("v.ini")), c.after) << c.name;
    }
}

TEST(Profile, AByteOrderMarkStaysAndTheFirstSectionIsWrittenInPlace)
{
    TTempDir dir;
    const std::string file = dir.File("v.ini");
    WriteAll(file, "\xEF\xBB\xBF[Database]\r\nFile Name=w.dbf\r\n[Ages]\r\nAges=0\r\n");
    ASSERT_TRUE(WriteProfileString(file, "Database", "File Name", "x.dbf"));
    ASSERT_TRUE(WriteProfileString(file, "Database", "Code Page", "1251"));
    EXPECT_EQ(ReadAll(file),
              "\xEF\xBB\xBF[Database]\r\nFile Name=x.dbf\r\nCode Page=1251\r\n[Ages]\r\nAges=0\r\n");
    EXPECT_EQ(GetProfileString(file, "database", "code page", "", 129), "1251");
}

TEST(Profile, WriteThatCannotCreateTheFileFailsQuietly)
{
    // A regular file where the settings folder should be: no user, not even
    // root, can create the file below it.
    TTempDir dir;
    WriteAll(dir.File("config"), "not a folder");
    const std::string file = dir.File("config/verbilo/verbilo.ini");
    EXPECT_FALSE(WriteProfileString(file, "S", "K", "V"));
    EXPECT_EQ(GetProfileString(file, "S", "K", "default", 129), "default");
    EXPECT_EQ(ReadAll(dir.File("config")), "not a folder");
}

}  // namespace

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(ProfileSave, WritesThroughALinkKeepingTheFilesModeAndOwner)
{
    // A settings file kept in a dotfiles folder and linked into place, by a
    // relative and by an absolute link, and through a chain of two links.
    const TPlainUser user = TPlainUser::Get();
    struct Case {
        const char* name;
        std::function<std::string(const TTempDir&)> link;
    };
    const Case cases[] = {
        {"relative", [](const TTempDir&) { return std::string("../dotfiles/verbilo.ini"); }},
        {"absolute", [](const TTempDir& d) { return d.File("dotfiles/verbilo.ini"); }},
        {"chain",
         [](const TTempDir& d) {
             std::filesystem::create_symlink("dotfiles/verbilo.ini", d.File("middle.ini"));
             return d.File("middle.ini");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir dir;
        std::filesystem::create_directories(dir.File("dotfiles"));
        std::filesystem::create_directories(dir.File("config"));
        const std::string target = dir.File("dotfiles/verbilo.ini");
        WriteAll(target, "[Database]\r\nFile Name=old.dbf\r\n");
        user.Own(target, 0600);
        const std::string link = dir.File("config/verbilo.ini");
        std::filesystem::create_symlink(c.link(dir), link);

        ASSERT_TRUE(WriteProfileString(link, "Database", "File Name", "new.dbf"));
        ASSERT_TRUE(WriteProfileString(link, "Database", "Maximum Count", "7"));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(ReadAll(target), "[Database]\r\nFile Name=new.dbf\r\nMaximum Count=7\r\n");
        EXPECT_EQ(ModeOf(target), 0600u);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, user.Uid);
        EXPECT_EQ(st.st_gid, user.Gid);
        // Nothing left beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("dotfiles")),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(ProfileSave, ALinkToAFileNotYetThereMakesThatFile)
{
    TTempDir dir;
    std::filesystem::create_symlink("kept.ini", dir.File("verbilo.ini"));
    ASSERT_TRUE(WriteProfileString(dir.File("verbilo.ini"), "S", "K", "V"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("verbilo.ini")));
    EXPECT_EQ(ReadAll(dir.File("kept.ini")), "[S]\nK=V\n");
}

TEST(ProfileSave, AFolderWithoutWritePermissionIsRewrittenInPlace)
{
    // The file itself may be written, its folder may not: no temporary file
    // can be made beside it.
    const TPlainUser user = TPlainUser::Get();
    TTempDir dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
    std::filesystem::create_directories(dir.File("locked"));
    const std::string file = dir.File("locked/verbilo.ini");
    WriteAll(file, "[Database]\nFile Name=a-rather-long-old-name.dbf\nMaximum Count=10\n");
    user.Own(file, 0640);
    chmod(dir.File("locked").c_str(), geteuid() == 0 ? 0755 : 0555);

    EXPECT_TRUE(user.Run([&] {
        return WriteProfileString(file, "Database", "File Name", "w.dbf") &&
               WriteProfileString(file, "Keys", "Keys", "1");
    }));
    chmod(dir.File("locked").c_str(), 0755);
    EXPECT_EQ(ReadAll(file), "[Database]\nFile Name=w.dbf\nMaximum Count=10\n\n[Keys]\nKeys=1\n");
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("locked")),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(ProfileSave, AFileThatCannotBeReadWholeIsNeverWrittenOver)
{
    // The user may write the file but not read it: writing only the key
    // would lose every other section and key.
    const TPlainUser user = TPlainUser::Get();
    TTempDir dir;
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0777));
    const std::string file = dir.File("verbilo.ini");
    const std::string before = "[Database]\nFile Name=w.dbf\n\n[Ages]\nAges=1\nAge0=1:2\n";
    WriteAll(file, before);
    user.Own(file, 0200);
    EXPECT_FALSE(user.Run([&] { return WriteProfileString(file, "Database", "Maximum Count", "5"); }));
    chmod(file.c_str(), 0600);
    EXPECT_EQ(ReadAll(file), before);
    // Reading it gives the defaults meanwhile.
    chmod(file.c_str(), 0200);
    EXPECT_TRUE(
        user.Run([&] { return GetProfileString(file, "Database", "File Name", "none", 129) == "none"; }));

    // A folder where the file should be cannot be read as a file either.
    std::filesystem::create_directories(dir.File("folder.ini/inside"));
    EXPECT_FALSE(WriteProfileString(dir.File("folder.ini"), "S", "K", "V"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.ini/inside")));
}

}  // namespace
