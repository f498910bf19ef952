#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/verbilo-db/kvtmldocument.h"

// Written by hand rather than by Qt's XML writer: a KVTML file of a large
// table is a few hundred bytes an entry in a few dozen pieces, and the
// general writer took five times as long as all the rest of an export. The
// texts it writes are whole UTF-8 characters without control characters
// (the export shows those by their pictures), so escaping the five
// characters XML reserves is all there is to it.

namespace {

// What an attribute's value, or a text, has to escape.
constexpr std::array<bool, 256> Reserved(bool attribute)
{
    std::array<bool, 256> reserved{};
    for (const unsigned char c : std::string_view(attribute ? "&<>\"\t\n\r" : "&<>\r")) reserved[c] = true;
    return reserved;
}
constexpr std::array<bool, 256> AttributeReserved = Reserved(true), TextReserved = Reserved(false);

// A line break and the blanks of the deepest indentation one takes from.
constexpr std::string_view Indentation = "\n                                                                "
                                         "                                                                ";

// An indented XML writer: one element a line, two blanks a level, an
// element without content closed in its tag. The bytes go straight into a
// buffer that grows as it needs: a few dozen pieces an entry.
class TXml {
public:
    std::string_view Bytes() const { return {Out.data(), Used}; }
    void Clear() { Used = 0; }
    void Raw(std::string_view bytes) { Put(bytes); }

    void Start(std::string_view name)
    {
        CloseTag();
        Indent(Open.size());
        Put('<');
        Put(name);
        Open.push_back(name);
        TagOpen = true;
    }
    void Attribute(std::string_view name, std::string_view value)
    {
        Put(' ');
        Put(name);
        Put("=\"");
        Escaped(value, AttributeReserved);
        Put('"');
    }
    void End()
    {
        if (TagOpen) {
            Put("/>");
            TagOpen = false;
        } else {
            Indent(Open.size() - 1);
            Put("</");
            Put(Open.back());
            Put('>');
        }
        Open.pop_back();
    }
    void TextElement(std::string_view name, std::string_view text)
    {
        CloseTag();
        Indent(Open.size());
        Put('<');
        Put(name);
        Put('>');
        Escaped(text, TextReserved);
        Put("</");
        Put(name);
        Put('>');
    }
    void Text(std::string_view name, std::string_view text)
    {
        if (!text.empty()) TextElement(name, text);
    }
    void Number(std::string_view name, unsigned value)
    {
        char digits[16];
        TextElement(
            name,
            std::string_view(digits, static_cast<std::size_t>(
                                         std::to_chars(digits, digits + sizeof digits, value).ptr - digits)));
    }

private:
    // Taken into every caller: they put a few dozen pieces an entry.
    [[gnu::always_inline]] char* Room(std::size_t count)
    {
        if (Used + count > Out.size()) Out.resize(std::max(2 * Out.size(), Used + count + 4096));
        return Out.data() + Used;
    }
    [[gnu::always_inline]] void Put(char c)
    {
        *Room(1) = c;
        ++Used;
    }
    // Most pieces are a few bytes: copied in at most two overlapping moves
    // rather than by a call.
    [[gnu::always_inline]] void Put(std::string_view text)
    {
        const std::size_t n = text.size();
        char* to = Room(n);
        const char* from = text.data();
        if (n >= 8 && n <= 16) {
            std::uint64_t head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4 && n < 8) {
            std::uint32_t head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n < 4) {
            for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
        } else {
            std::memcpy(to, from, n);
        }
        Used += n;
    }
    void Escaped(std::string_view text, const std::array<bool, 256>& reserved)
    {
        std::size_t from = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (!reserved[static_cast<unsigned char>(c)]) continue;
            Put(text.substr(from, i - from));
            Put(c == '&'    ? "&amp;"
                : c == '<'  ? "&lt;"
                : c == '>'  ? "&gt;"
                : c == '"'  ? "&quot;"
                : c == '\t' ? "&#9;"
                : c == '\n' ? "&#10;"
                            : "&#13;");
            from = i + 1;
        }
        Put(text.substr(from));
    }
    void CloseTag()
    {
        if (TagOpen) Put('>');
        TagOpen = false;
    }
    void Indent(std::size_t depth)
    {
        std::size_t blanks = 2 * depth;
        const std::size_t first = std::min(blanks, Indentation.size() - 1);
        Put(Indentation.substr(0, 1 + first));
        for (blanks -= first; blanks > 0;) {
            const std::size_t n = std::min(blanks, Indentation.size() - 1);
            Put(Indentation.substr(1, n));
            blanks -= n;
        }
    }

    std::string Out;
    std::size_t Used = 0;
    // The names of the open elements: those the writer is given, which
    // outlive it.
    std::vector<std::string_view> Open;
    bool TagOpen = false;
};

}  // namespace

struct TKvtmlWriter::TState {
    explicit TState(const std::function<void(std::string_view)>& sink) : Sink(sink) {}
    // Handed on in pieces of some size.
    void Hand(bool all)
    {
        if (!all && Xml.Bytes().size() < 256 * 1024) return;
        Sink(Xml.Bytes());
        Xml.Clear();
    }
    std::function<void(std::string_view)> Sink;
    TXml Xml;
    // Word types in the order they first appear, each with its members
    // (entry and language ids).
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> WordTypes;
    std::map<std::string, std::size_t> TypeIndex;
};

TKvtmlWriter::TKvtmlWriter(const std::function<void(std::string_view bytes)>& sink,
                           const TKvtmlHeader& header)
    : State(new TState(sink))
{
    TXml& xml = State->Xml;
    xml.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">");
    xml.Start("kvtml");
    xml.Attribute("version", "2.0");

    xml.Start("information");
    xml.Text("generator", header.Generator);
    xml.Text("title", header.Title);
    if (header.Layout.Present) {
        // Other programs pass over an element they do not know; verbilo-db
        // import reads the table's layout and code page from it.
        const TKvtmlTableLayout& layout = header.Layout;
        xml.Start("verbilo-table");
        xml.Attribute("codepage", std::to_string(layout.CodePage));
        xml.Attribute("word", layout.Word);
        std::string translations;
        for (const std::string& id : layout.Translations)
            translations += (translations.empty() ? "" : " ") + id;
        xml.Attribute("translations", translations);
        if (!layout.Third.empty()) xml.Attribute("third", layout.Third);
        xml.Attribute("part", layout.Part ? "yes" : "no");
        xml.Attribute("transcript", layout.Transcript ? "yes" : "no");
        xml.End();
    }
    xml.End();

    xml.Start("identifiers");
    for (const TKvtmlLanguage& language : header.Languages) {
        xml.Start("identifier");
        xml.Attribute("id", language.Id);
        xml.Text("name", language.Name);
        xml.Text("locale", language.Locale);
        xml.End();
    }
    xml.End();
    xml.Start("entries");
}

TKvtmlWriter::~TKvtmlWriter() { delete State; }

void TKvtmlWriter::Write(const TKvtmlEntry& entry)
{
    TXml& xml = State->Xml;
    xml.Start("entry");
    xml.Attribute("id", entry.Id);
    if (entry.Deactivated) xml.TextElement("deactivated", "true");
    for (const auto& [id, translation] : entry.Translations) {
        xml.Start("translation");
        xml.Attribute("id", id);
        xml.Text("text", translation.Text);
        xml.Text("pronunciation", translation.Pronunciation);
        for (const auto& [from, grade] : translation.Grades) {
            xml.Start("grade");
            xml.Attribute("fromid", from);
            xml.Number("currentgrade", grade.Grade);
            xml.Number("count", grade.Count);
            xml.Number("errorcount", grade.ErrorCount);
            xml.Text("date", grade.Date);
            xml.End();
        }
        xml.End();
        if (translation.WordType.empty()) continue;
        auto [type, fresh] = State->TypeIndex.try_emplace(translation.WordType, State->WordTypes.size());
        if (fresh) State->WordTypes.push_back({translation.WordType, {}});
        State->WordTypes[type->second].second.emplace_back(entry.Id, id);
    }
    if (!entry.Exact.empty()) {
        xml.Start("verbilo-exact");
        for (const auto& [field, value] : entry.Exact) xml.Attribute(field, PercentEncoded(value));
        xml.End();
    }
    xml.End();
    State->Hand(false);
}

void TKvtmlWriter::Finish()
{
    TXml& xml = State->Xml;
    xml.End();  // entries
    if (!State->WordTypes.empty()) {
        xml.Start("wordtypes");
        for (const auto& [name, members] : State->WordTypes) {
            xml.Start("container");
            xml.TextElement("name", name);
            for (std::size_t i = 0; i < members.size();) {
                // One entry element per entry, listing its translations.
                const std::string& entryId = members[i].first;
                xml.Start("entry");
                xml.Attribute("id", entryId);
                for (; i < members.size() && members[i].first == entryId; ++i) {
                    xml.Start("translation");
                    xml.Attribute("id", members[i].second);
                    xml.End();
                }
                xml.End();
            }
            xml.End();
        }
        xml.End();
    }
    xml.End();  // kvtml
    xml.Raw("\n");
    State->Hand(true);
}
