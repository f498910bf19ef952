// The quick KVTML reader against Qt's general XML reader: whatever a file
// holds, reading it finds what the general reader finds (entries, lines,
// texts, the error and the line it names), and the quick reader either
// reads it whole to the same or stops where the general one takes over.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tools/verbilo-db/kvtmldocument.h"

namespace {

// Every call a reader makes, written out.
class TTranscript {
public:
    std::string Text;

    TKvtmlVisitor Visitor()
    {
        TKvtmlVisitor visitor;
        visitor.Header = [this](const TKvtmlHeader& header) {
            Text += "header [" + header.Title + "] [" + header.Generator + "]";
            for (const TKvtmlLanguage& language : header.Languages)
                Text += " (" + language.Id + "|" + language.Name + "|" + language.Locale + ")";
            const TKvtmlTableLayout& layout = header.Layout;
            if (layout.Present) {
                Text += " layout " + std::to_string(layout.CodePage) + " " + layout.Word + " " + layout.Third;
                for (const std::string& id : layout.Translations) Text += " [" + id + "]";
                Text += layout.Part ? " part" : "";
                Text += layout.Transcript ? " transcript" : "";
            }
            Text += "\n";
        };
        visitor.Entry = [this](const TKvtmlEntry& entry) {
            Text += "entry [" + entry.Id + "] line " + std::to_string(entry.Line) +
                    (entry.Deactivated ? " deactivated" : "");
            for (const auto& [id, translation] : entry.Translations) {
                Text += "\n  [" + id + "] [" + translation.Text + "] [" + translation.Pronunciation + "]";
                for (const auto& [from, grade] : translation.Grades)
                    Text += " grade [" + from + "] " + std::to_string(grade.Grade) + " " +
                            std::to_string(grade.Count) + " " + std::to_string(grade.ErrorCount) + " [" +
                            grade.Date + "]";
            }
            for (const auto& [field, value] : entry.Exact) Text += "\n  exact " + field + " [" + value + "]";
            Text += "\n";
        };
        visitor.WordType = [this](const std::string& entry, const std::string& language,
                                  const std::string& type) {
            Text += "type [" + entry + "] [" + language + "] [" + type + "]\n";
        };
        return visitor;
    }
};

std::string Generally(const std::string& path)
{
    TTranscript transcript;
    try {
        ReadKvtmlFileGenerally(path, transcript.Visitor());
    } catch (const std::exception& error) {
        transcript.Text += std::string("error: ") + error.what() + "\n";
    }
    return transcript.Text;
}

std::string AsTheToolReads(const std::string& path)
{
    TTranscript transcript;
    try {
        ReadKvtmlFile(path, transcript.Visitor());
    } catch (const std::exception& error) {
        transcript.Text += std::string("error: ") + error.what() + "\n";
    }
    return transcript.Text;
}

// The quick reader alone: its transcript, and whether it read the file whole.
std::pair<std::string, bool> Quickly(const std::string& path)
{
    TTranscript transcript;
    bool whole = false;
    try {
        whole = ReadKvtmlFileQuickly(path, transcript.Visitor());
    } catch (const std::exception& error) {
        transcript.Text += std::string("error: ") + error.what() + "\n";
        whole = true;
    }
    return {transcript.Text, whole};
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Both readers on one file; whether the quick one read it whole.
bool ReadsTheSame(const std::string& path, const std::string& bytes)
{
    const std::string general = Generally(path);
    EXPECT_EQ(AsTheToolReads(path), general) << bytes;
    const auto [quick, whole] = Quickly(path);
    if (whole)
        EXPECT_EQ(quick, general) << bytes;
    else
        EXPECT_EQ(general.substr(0, quick.size()), quick) << bytes;
    return whole;
}

const std::string Identifiers = "<identifiers><identifier id=\"0\"><name>A</name></identifier>"
                                "<identifier id=\"1\"><name>B</name></identifier></identifiers>";

std::string Kvtml(const std::string& entries, const std::string& prolog = "<?xml version=\"1.0\"?>\n")
{
    return prolog + "<kvtml version=\"2.0\">\n" + Identifiers + "\n<entries>\n" + entries +
           "\n</entries>\n</kvtml>\n";
}

std::string Entry(const std::string& id, const std::string& text)
{
    return "<entry id=\"" + id + "\"><translation id=\"0\"><text>" + text +
           "</text></translation><translation id=\"1\"><text>b</text></translation></entry>\n";
}

TEST(KvtmlReaders, WhatTheQuickReaderLeavesToTheGeneralOneReadsTheSame)
{
    const std::string two = Entry("1", "one") + Entry("2", "two");
    struct TCase {
        const char* What;
        std::string Bytes;
        bool Quick;  // read whole by the quick reader
    };
    const std::vector<TCase> cases = {
        {"plain", Kvtml(two + Entry("3", " &lt;a&gt; &amp; &quot;b&apos; &#65;&#x416;&#x1F600; ")), true},
        {"a DOCTYPE and comments",
         Kvtml(two + "<!-- a > b -->" + Entry("3", "x<!-- c -->y"),
               "<?xml version='1.0' encoding='utf-8' standalone='no'?>\n<!-- first -->\n"
               "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"),
         true},
        {"blanks Qt trims, and one it keeps",
         Kvtml(Entry("1", "\xC2\xA0\xE3\x80\x80 a\tb\n \xE2\x80\x80\xEF\xBB\xBF")), true},
        {"what follows the root", Kvtml(two) + "<<<&junk", true},
        {"line ends of Windows", Kvtml(two + Entry("3", "a\r\nb")), false},
        {"an internal subset",
         Kvtml(two + Entry("3", "&e;"), "<?xml version=\"1.0\"?><!DOCTYPE kvtml [<!ENTITY e \"yes\">]>"),
         false},
        {"another encoding",
         Kvtml(two + Entry("3", "caf\xE9"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"), false},
        {"CDATA", Kvtml(two + Entry("3", "<![CDATA[a<b]]>")), false},
        {"a processing instruction", Kvtml(two + Entry("3", "a<?x y?>b")), false},
        {"a child element in a text", Kvtml(two + Entry("3", "a<b>c</b>d")), true},
        {"a number with a sign",
         Kvtml(two + "<entry id=\"3\"><translation id=\"1\"><text>t</text><grade fromid=\"0\">"
                     "<currentgrade>+2</currentgrade></grade></translation></entry>"),
         false},
        {"a mismatched end tag", Kvtml(two + "<entry id=\"3\"><translation id=\"0\"></entry>"), false},
        {"a bare ampersand", Kvtml(two + Entry("3", "a & b")), false},
        {"an undeclared entity", Kvtml(two + Entry("3", "&nbsp;")), false},
        {"a control character", Kvtml(two + Entry("3", "a\x01")), false},
        {"broken UTF-8", Kvtml(two + Entry("3", "a\xC3(")), false},
        {"U+FFFE", Kvtml(two + Entry("3", "\xEF\xBF\xBE")), false},
        {"]]> in a text", Kvtml(two + Entry("3", "a]]>b")), false},
        {"two attributes of a name", Kvtml(two + "<entry id=\"3\" id=\"4\"/>"), false},
        {"< in an attribute", Kvtml(two + "<entry id=\"<\"/>"), false},
        {"-- in a comment", Kvtml(two + "<!-- a -- b -->"), false},
        {"an undeclared prefix", Kvtml(two + "<a:entry id=\"3\"/>"), false},
        {"the end cut off", Kvtml(two).substr(0, Kvtml(two).size() - 12), false},
        {"no identifiers", "<kvtml version=\"2.0\"><entries/></kvtml>", false},
        {"another root", "<?xml version=\"1.0\"?><html/>", false},
        {"no element", "<?xml version=\"1.0\"?>", false},
    };
    testsupport::TTempDir dir;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string path = dir.File("case.kvtml");
        Write(path, c.Bytes);
        EXPECT_EQ(ReadsTheSame(path, c.Bytes), c.Quick);
    }
}

// A file of some megabytes is read a piece at a time: faults anywhere, near
// the ends of the pieces too, are found where the general reader finds them.
TEST(KvtmlReaders, LargeFilesReadTheSameWhereverTheirFaultsLie)
{
    std::string entries;
    for (int i = 0; entries.size() < 2500000; ++i)
        entries += Entry(std::to_string(i), "word " + std::to_string(i) + " слово &amp; &#x416;\n  more");
    const std::string whole = Kvtml(entries);
    testsupport::TTempDir dir;
    const std::string path = dir.File("large.kvtml");
    Write(path, whole);
    EXPECT_TRUE(ReadsTheSame(path, "(large)"));
    constexpr std::size_t Piece = 1 << 20;
    for (const std::size_t near : {Piece - 9000, Piece - 100, Piece + 100, 2 * Piece})
        for (const char* fault : {"\xC3(", "&undefined;", "\x01", "</text>"}) {
            SCOPED_TRACE(std::to_string(near) + " " + fault);
            std::string bytes = whole;
            bytes.insert(bytes.find("<text>", near) + 6, fault);
            Write(path, bytes);
            EXPECT_FALSE(ReadsTheSame(path, "(large, spoilt)"));
        }
    // Qt decodes 8 KiB at a time, and refuses bytes that are no UTF-8 on
    // reading their piece: at the ends of its pieces, and anywhere else.
    for (const std::size_t at : {8192 * 61 - 1, 8192 * 61, 8192 * 61 + 1, 8192 * 62 - 200, 8192 * 262 - 1,
                                 8192 * 262, 8192 * 262 + 1, 8192 * 263 + 300}) {
        SCOPED_TRACE(at);
        std::string bytes = whole;
        bytes.insert(static_cast<std::size_t>(at), "\xFF");
        Write(path, bytes);
        EXPECT_FALSE(ReadsTheSame(path, "(large, not UTF-8)"));
    }
}

// Random KVTML files: texts with markup characters, references, CDATA,
// comments, odd blanks and characters XML refuses; attributes in any order
// and quoting; elements no reader knows; now and then a fault.
class TRandomKvtml {
public:
    explicit TRandomKvtml(unsigned seed) : Random(seed) {}

    std::string Document()
    {
        std::string out;
        if (Chance(10)) out += "\xEF\xBB\xBF";
        if (Chance(20))
            out += Pick({"<?xml version=\"1.1\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"});
        else if (!Chance(5))
            out += Pick({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version='1.0'?>",
                         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>",
                         "<?xml  version = \"1.0\"\n?>"});
        out += Blanks();
        if (Chance(4)) out += "<!-- " + Words() + " -->" + Blanks();
        if (Chance(2))
            out += Pick({"<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">",
                         "<!DOCTYPE kvtml SYSTEM 'kvtml2.dtd'>", "<!DOCTYPE kvtml>",
                         Chance(4) ? "<!DOCTYPE kvtml [<!ENTITY w \"word\">]>" : "<!DOCTYPE kvtml>"}) +
                   Blanks();
        out += "<kvtml" + Attributes({{"version", "2.0"}}) + ">" + Blanks();
        out += Element("information",
                       Element("generator", Text()) + Element("title", Text()) +
                           (Chance(3) ? "<verbilo-table" +
                                            Attributes({{"codepage", Pick({"1251", "866", " 1252 ", "x"})},
                                                        {"word", "0"},
                                                        {"translations", Pick({"1 2", "1", " 2\t1 "})},
                                                        {"part", Pick({"yes", "no"})},
                                                        {"transcript", Pick({"yes", "no"})}}) +
                                            "/>"
                                      : ""));
        const bool languagesLast = Chance(6);
        if (!languagesLast) out += Languages();
        std::string entries;
        const int count = Between(0, 6);
        for (int i = 0; i < count; ++i) entries += Entry(i) + Blanks();
        out += Element("entries", entries);
        if (Chance(3)) out += Unknown();
        if (languagesLast) out += Languages();
        if (Chance(2)) out += WordTypes(0);
        out += "</kvtml>" + Blanks();
        if (Chance(5)) Spoil(out);
        return out;
    }

private:
    std::mt19937 Random;

    int Between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(Random); }
    bool Chance(int one) { return Between(1, one) == 1; }
    std::string Pick(const std::vector<std::string>& from)
    {
        return from[static_cast<std::size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    }

    std::string Blanks()
    {
        return Pick({"", "\n", "\n  ", " ", "\t", "\n\n    ", Chance(40) ? "\r\n" : " "});
    }
    std::string Words() { return Pick({"a word", "слово", "x > y", "'q' \"w\"", "-"}); }

    // Now and then something only the general reader reads, or nothing does.
    std::string Text()
    {
        static const std::vector<std::string> pieces = {"a",
                                                        "Zebra",
                                                        "слово",
                                                        "ü",
                                                        " ",
                                                        "  ",
                                                        "\t",
                                                        "\n",
                                                        "&amp;",
                                                        "&lt;",
                                                        "&gt;",
                                                        "&quot;",
                                                        "&apos;",
                                                        "&#65;",
                                                        "&#x416;",
                                                        "&#x1F600;",
                                                        "&#13;",
                                                        "&#9;",
                                                        "&#10;",
                                                        "&#xA0;",
                                                        ">",
                                                        "'",
                                                        "\"",
                                                        "]",
                                                        "\xC2\xA0",
                                                        "\xE3\x80\x80",
                                                        "\xE2\x80\x8A",
                                                        "\xE2\x80\xA9",
                                                        "\xEF\xBB\xBF",
                                                        "\xF0\x9F\x98\x80",
                                                        "\xEF\xB7\x90",
                                                        "<!-- note -->",
                                                        "<!---->",
                                                        "<b>child</b>",
                                                        "<i/>"};
        static const std::vector<std::string> odd = {"\x7F",     "\xC2\x85", "&#x85;", "<![CDATA[a<&b]]>",
                                                     "<?pi x?>", "&w;",      "\r\n",   "\r"};
        std::string text;
        const int n = Between(0, 6);
        for (int i = 0; i < n; ++i) text += Chance(60) ? Pick(odd) : Pick(pieces);
        return text;
    }

    std::string Number()
    {
        return Chance(20) ? Pick({"x", "+2", "4294967296"})
                          : Pick({"0", "3", "7", " 4 ", "\n5\n", "007", ""});
    }

    // Attributes in any order, quoting and spacing; now and then one more.
    std::string Attributes(std::vector<std::pair<std::string, std::string>> attributes)
    {
        if (Chance(4)) attributes.push_back({"extra", Words()});
        std::shuffle(attributes.begin(), attributes.end(), Random);
        std::string out;
        for (const auto& [name, value] : attributes) {
            const char quote = Chance(3) ? '\'' : '"';
            std::string escaped;
            for (const char c : value)
                escaped += c == quote ? (quote == '"' ? "&quot;" : "&apos;") : std::string(1, c);
            out +=
                Pick({" ", "\n ", "\t", "  "}) + name + Pick({"=", " = ", "=\n"}) + quote + escaped + quote;
        }
        return out + (Chance(6) ? " " : "");
    }

    std::string Element(const std::string& name, const std::string& content,
                        std::vector<std::pair<std::string, std::string>> attributes = {})
    {
        if (content.empty() && Chance(2)) return "<" + name + Attributes(attributes) + Pick({"/>", " />"});
        return "<" + name + Attributes(attributes) + ">" + content + "</" + name + Pick({">", " >", "\n>"}) +
               Blanks();
    }

    std::string Unknown()
    {
        return Element(Chance(20) ? "\xC3\xA9t\xC3\xA9" : Pick({"comment", "pregrade", "Foo.bar-1", "_x"}),
                       Chance(2) ? Text() : Element("inner", Text()), {{"any", Words()}});
    }

    std::string Languages()
    {
        std::string identifiers;
        const int count = Between(1, 3);
        for (int i = 0; i < count; ++i)
            identifiers +=
                Element("identifier", Element("name", Text()) + (Chance(2) ? Element("locale", "ru") : ""),
                        {{"id", std::to_string(i)}});
        return Element("identifiers", identifiers);
    }

    std::string Entry(int id)
    {
        std::string content;
        if (Chance(6)) content += Element("deactivated", Pick({"true", "false", " true "}));
        const int translations = Between(0, 3);
        for (int t = 0; t < translations; ++t) {
            std::string translation = Element("text", Text());
            if (Chance(3)) translation += Element("pronunciation", Text());
            if (Chance(2)) {
                std::string grade = Element("currentgrade", Number()) + Element("count", Number());
                if (Chance(2)) grade += Element("errorcount", Number());
                if (Chance(2)) grade += Element("date", Pick({"2026-03-05T00:00:00", "2026-3-5", ""}));
                if (Chance(4)) grade = Unknown() + grade;
                translation += Element("grade", grade,
                                       Chance(4) ? std::vector<std::pair<std::string, std::string>>{}
                                                 : std::vector<std::pair<std::string, std::string>>{
                                                       {"fromid", Pick({"0", "1", " 0 "})}});
            }
            if (Chance(5)) translation = Unknown() + translation;
            content += Element("translation", translation, {{"id", Pick({"0", "1", "2", " 1"})}}) + Blanks();
        }
        if (Chance(5)) content += "<!-- " + Words() + " -->";
        if (Chance(5))
            content +=
                "<verbilo-exact" + Attributes({{"WORD", Pick({"%20a", "b%0A", "%"})}, {"COUNT", "3"}}) + "/>";
        return Element("entry", content, {{"id", std::to_string(id)}});
    }

    std::string WordTypes(int depth)
    {
        std::string containers;
        const int count = Between(1, 2);
        for (int i = 0; i < count; ++i) {
            std::string content = Element("name", Text());
            content += Element("entry", Element("translation", "", {{"id", Pick({"0", "1"})}}),
                               {{"id", std::to_string(Between(0, 5))}});
            if (depth < 2 && Chance(3)) content += WordTypes(depth + 1);
            containers += Element("container", content);
        }
        return depth == 0 ? Element("wordtypes", containers) : containers;
    }

    // One fault somewhere: a character out of place, a tag left open, the
    // end cut off.
    void Spoil(std::string& out)
    {
        const std::size_t at = static_cast<std::size_t>(Between(0, static_cast<int>(out.size()) - 1));
        const std::string fault =
            Pick({"&", "<", "\x01", "\xC3(", "&undefined;", "&#1;", "&#X41;", "]]>", "</nothing>", "<open>",
                  "\"", "=", "<!-- a -- b -->", "<a:b/>", "\xED\xA0\x80", "\xEF\xBF\xBF"});
        if (Chance(4))
            out.resize(at);
        else
            out.insert(at, fault);
    }
};

TEST(KvtmlReaders, RandomFilesReadTheSameBothWays)
{
    testsupport::TTempDir dir;
    const std::string path = dir.File("random.kvtml");
    TRandomKvtml random(29);
    int whole = 0, files = 600;
    for (int i = 0; i < files; ++i) {
        const std::string bytes = random.Document();
        Write(path, bytes);
        if (ReadsTheSame(path, bytes)) ++whole;
        if (HasFailure()) break;
    }
    // The quick reader must carry a fair share of them, or the comparison
    // says little about it.
    EXPECT_GT(whole, files / 10);
}

}  // namespace
