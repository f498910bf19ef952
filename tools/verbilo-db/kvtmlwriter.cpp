#include <map>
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

void Escaped(std::string& out, std::string_view text, bool attribute)
{
    if (text.find_first_of(attribute ? "&<>\"\t\n\r" : "&<>\r") == std::string_view::npos) {
        out.append(text);
        return;
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        if (!entity && attribute)
            entity = c == '"'    ? "&quot;"
                     : c == '\t' ? "&#9;"
                     : c == '\n' ? "&#10;"
                     : c == '\r' ? "&#13;"
                                 : nullptr;
        if (!entity && c == '\r') entity = "&#13;";
        if (!entity) continue;
        out.append(text.substr(from, i - from));
        out += entity;
        from = i + 1;
    }
    out.append(text.substr(from));
}

// An indented XML writer: one element a line, two blanks a level, an
// element without content closed in its tag.
class TXml {
public:
    std::string Out;

    void Start(std::string_view name)
    {
        CloseTag();
        Indent();
        Out += '<';
        Out += name;
        Open.push_back({std::string(name), false});
        TagOpen = true;
    }
    void Attribute(std::string_view name, std::string_view value)
    {
        Out += ' ';
        Out += name;
        Out += "=\"";
        Escaped(Out, value, true);
        Out += '"';
    }
    void End()
    {
        if (TagOpen) {
            Out += "/>";
            TagOpen = false;
        } else {
            Out += '\n';
            Out.append(2 * (Open.size() - 1), ' ');
            Out += "</";
            Out += Open.back().first;
            Out += '>';
        }
        Open.pop_back();
        if (!Open.empty()) Open.back().second = true;
    }
    void TextElement(std::string_view name, std::string_view text)
    {
        Start(name);
        Out += '>';
        TagOpen = false;
        Escaped(Out, text, false);
        Out += "</";
        Out += name;
        Out += '>';
        Open.pop_back();
        if (!Open.empty()) Open.back().second = true;
    }
    void Text(const char* name, const std::string& text)
    {
        if (!text.empty()) TextElement(name, text);
    }
    std::size_t Depth() const { return Open.size(); }

private:
    void CloseTag()
    {
        if (TagOpen) Out += '>';
        TagOpen = false;
    }
    void Indent()
    {
        Out += '\n';
        Out.append(2 * Open.size(), ' ');
    }

    std::vector<std::pair<std::string, bool>> Open;
    bool TagOpen = false;
};

}  // namespace

struct TKvtmlWriter::TState {
    explicit TState(const std::function<void(std::string_view)>& sink) : Sink(sink) {}
    // Handed on in pieces of some size.
    void Hand(bool all)
    {
        if (!all && Xml.Out.size() < 256 * 1024) return;
        Sink(Xml.Out);
        Xml.Out.clear();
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
    xml.Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">";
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
            xml.TextElement("currentgrade", std::to_string(grade.Grade));
            xml.TextElement("count", std::to_string(grade.Count));
            xml.TextElement("errorcount", std::to_string(grade.ErrorCount));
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
    xml.Out += '\n';
    State->Hand(true);
}
