#include "platform/profile.h"

#include <gtest/gtest.h>

#include "tempdir.h"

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
        {"blanks around value dropped", "[Database]\n  File Name =   w x.dbf  \n", "Database", "File Name", "w x.dbf"},
        {"double quotes removed", "[Database]\nFile Name=\" spaced \"\n", "Database", "File Name", " spaced "},
        {"single quotes removed", "[Database]\nFile Name='q'\n", "Database", "File Name", "q"},
        {"unmatched quote kept", "[Database]\nFile Name=\"q\n", "Database", "File Name", "\"q"},
        {"crlf line ends", "[Ages]\r\nAges=2\r\nAge0=1:1\r\n", "Ages", "Age0", "1:1"},
        {"missing key gives default", "[Database]\nOther=1\n", "Database", "File Name", "default"},
        {"key of another section not seen", "[Ages]\nFile Name=x\n[Database]\n", "Database", "File Name", "default"},
        {"comment not a key", "[Database]\n;File Name=x\n", "Database", "File Name", "default"},
        {"first of repeated keys", "[Database]\nKey=1\nKey=2\n", "Database", "Key", "1"},
        {"no final line end", "[Database]\nKey=last", "Database", "Key", "last"},
        {"empty value", "[Database]\nKey=\n", "Database", "Key", ""},
    };
    TempDir dir;
    for (const ReadCase& c : cases) {
        WriteAll(dir.File("v.ini"), c.file);
        EXPECT_EQ(GetProfileString(dir.File("v.ini"), c.section, c.key, "default", 129), c.expected)
            << c.name;
    }
}

TEST(Profile, ReturnsAtMostSizeMinusOneCharacters)
{
    TempDir dir;
    WriteAll(dir.File("v.ini"), "[S]\nK=" + std::string(200, 'x') + "\n");
    EXPECT_EQ(GetProfileString(dir.File("v.ini"), "S", "K", "", 129), std::string(128, 'x'));
    EXPECT_EQ(GetProfileString(dir.File("v.ini"), "S", "Missing", "abcdef", 4), "abc");
}

TEST(Profile, MissingFileReadsDefaultsAndFirstWriteCreatesIt)
{
    TempDir dir;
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
         "; my notes\n[Database]\nFile Name=old.dbf\n\nUnknown = kept  \n[Ages]\nAges=0\n",
         "Database", "file name", "new.dbf",
         "; my notes\n[Database]\nfile name=new.dbf\n\nUnknown = kept  \n[Ages]\nAges=0\n"},
        {"new key at end of its section, before the blank line",
         "[Database]\nA=1\n\n[Ages]\nAges=0\n", "Database", "B", "2",
         "[Database]\nA=1\nB=2\n\n[Ages]\nAges=0\n"},
        {"new section at end of file",
         "[Database]\nA=1\n", "Keys", "Keys", "10",
         "[Database]\nA=1\n\n[Keys]\nKeys=10\n"},
        {"crlf file keeps crlf",
         "[Database]\r\nA=1\r\n", "Database", "B", "2",
         "[Database]\r\nA=1\r\nB=2\r\n"},
        {"crlf replace keeps crlf",
         "[Database]\r\nA=1\r\n; c\r\n", "Database", "A", "9",
         "[Database]\r\nA=9\r\n; c\r\n"},
        {"last line without line end",
         "[Database]\nA=1", "Database", "B", "2",
         "[Database]\nA=1\nB=2\n"},
        {"section header matched without case",
         "[DATABASE]\nA=1\n", "Database", "A", "3",
         "[DATABASE]\nA=3\n"},
    };
    TempDir dir;
    for (const WriteCase& c : cases) {
        WriteAll(dir.File("v.ini"), c.before);
        ASSERT_TRUE(WriteProfileString(dir.File("v.ini"), c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(ReadAll(dir.File("v.ini")), c.after) << c.name;
    }
}

TEST(Profile, WriteThatCannotCreateTheFileFailsQuietly)
{
    // A regular file where the settings folder should be: no user, not even
    // root, can create the file below it.
    TempDir dir;
    WriteAll(dir.File("config"), "not a folder");
    const std::string file = dir.File("config/verbilo/verbilo.ini");
    EXPECT_FALSE(WriteProfileString(file, "S", "K", "V"));
    EXPECT_EQ(GetProfileString(file, "S", "K", "default", 129), "default");
    EXPECT_EQ(ReadAll(dir.File("config")), "not a folder");
}

}  // namespace
