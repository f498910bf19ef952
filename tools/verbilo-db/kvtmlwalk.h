#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/verbilo-db/kvtmldocument.h"

// What a KVTML file means, read through either of the two XML readers (the
// general one and the quick one for plain files), so that both find the
// same entries in the same order. A reader `TXml` offers:
//   bool Next()                     the next child of the current element
//                                   (false at its end)
//   bool Is(const char* name)       the child's (local) name is this
//   std::string ElementName()
//   void Attribute(name, value)     its value, blanks at the ends trimmed
//   void Attributes(f)              f(name, value) for every attribute
//   void Text(text)                 the element's text, line breaks and
//                                   tabs as blanks, trimmed
//   unsigned ToNumber(text)         a decimal number, 0 when none
//   void Skip()                     past the element's end
//   unsigned Line()
//   void Refuse(error)              what the general reader throws
//   void Check()                    throws for what was not well-formed
namespace kvtmlwalk {

// Nobody nests word types this deep; a file that does is refused rather
// than walked.
constexpr std::size_t MaximumDepth = 64;

inline std::runtime_error Problem(unsigned line, const std::string& text)
{
    return std::runtime_error("line " + std::to_string(line) + ": " + text);
}

template <class TXml>
std::string Text(TXml& xml)
{
    std::string text;
    xml.Text(text);
    return text;
}

template <class TXml, std::size_t N>
std::string Attribute(const TXml& xml, const char (&name)[N])
{
    std::string value;
    xml.Attribute(name, value);
    return value;
}

// The nodes of a map kept for its next use: an entry after the other takes
// the room the one before it took, rather than a few dozen allocations.
template <class TMap>
class TNodes {
public:
    void Keep(TMap& map)
    {
        while (!map.empty()) Nodes.push_back(map.extract(map.begin()));
    }
    // The value under `key`, as it is when the key was already there, else
    // in a kept node (`reset` makes it like new).
    template <class TReset>
    typename TMap::mapped_type& At(TMap& map, const std::string& key, TReset reset)
    {
        if (const auto found = map.find(key); found != map.end()) return found->second;
        if (Nodes.empty()) return map[key];
        typename TMap::node_type node = std::move(Nodes.back());
        Nodes.pop_back();
        node.key() = key;
        reset(node.mapped());
        return map.insert(std::move(node)).position->second;
    }

private:
    std::vector<typename TMap::node_type> Nodes;
};

using TTranslations = std::map<std::string, TKvtmlTranslation>;
using TGrades = std::map<std::string, TKvtmlGrade>;

// Where the entries are read into, one after the other.
struct TEntryRoom {
    TKvtmlEntry Entry;
    TNodes<TTranslations> Translations;
    TNodes<TGrades> Grades;
    std::string Id, Text;  // an attribute's, an element's on its way
};

template <class TXml>
void ReadGrade(TXml& xml, TKvtmlGrade& grade, std::string& text)
{
    // Parley also keeps a <pregrade>, the steps of its first learning of a
    // word before the grade rises; the table has nothing it could become.
    grade.Grade = grade.Count = grade.ErrorCount = 0;
    grade.Date.clear();
    while (xml.Next()) {
        if (xml.Is("currentgrade")) {
            xml.Text(text);
            grade.Grade = xml.ToNumber(text);
        } else if (xml.Is("count")) {
            xml.Text(text);
            grade.Count = xml.ToNumber(text);
        } else if (xml.Is("errorcount")) {
            xml.Text(text);
            grade.ErrorCount = xml.ToNumber(text);
        } else if (xml.Is("date")) {
            xml.Text(grade.Date);
        } else {
            xml.Skip();
        }
    }
}

template <class TXml>
void ReadTranslation(TXml& xml, TKvtmlTranslation& translation, TEntryRoom& room)
{
    while (xml.Next()) {
        if (xml.Is("text")) {
            xml.Text(translation.Text);
        } else if (xml.Is("pronunciation")) {
            xml.Text(translation.Pronunciation);
        } else if (xml.Is("grade")) {
            // Parley writes the grade inside the answer's language without
            // saying which language it was asked from.
            xml.Attribute("fromid", room.Id);
            ReadGrade(xml, room.Grades.At(translation.Grades, room.Id, [](TKvtmlGrade&) {}), room.Text);
        } else {
            xml.Skip();
        }
    }
}

template <class TXml>
void ReadEntry(TXml& xml, TEntryRoom& room)
{
    TKvtmlEntry& entry = room.Entry;
    xml.Attribute("id", entry.Id);
    entry.Line = xml.Line();
    entry.Deactivated = false;
    entry.Exact.clear();
    for (auto& [id, translation] : entry.Translations) room.Grades.Keep(translation.Grades);
    room.Translations.Keep(entry.Translations);
    const auto reset = [&](TKvtmlTranslation& translation) {
        translation.Text.clear();
        translation.Pronunciation.clear();
        translation.WordType.clear();
        room.Grades.Keep(translation.Grades);
    };
    while (xml.Next()) {
        if (xml.Is("deactivated")) {
            xml.Text(room.Id);
            entry.Deactivated = room.Id == "true";
        } else if (xml.Is("translation")) {
            // A language given twice is the last one given.
            xml.Attribute("id", room.Id);
            TKvtmlTranslation& translation = room.Translations.At(entry.Translations, room.Id, reset);
            reset(translation);
            ReadTranslation(xml, translation, room);
        } else if (xml.Is("verbilo-exact")) {
            xml.Attributes([&](std::string name, const std::string& value) {
                entry.Exact[std::move(name)] = PercentDecoded(value);
            });
            xml.Skip();
        } else {
            xml.Skip();
        }
    }
}

inline std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        if (end > i) words.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

template <class TXml>
void ReadInformation(TXml& xml, TKvtmlHeader& header)
{
    while (xml.Next()) {
        if (xml.Is("title")) {
            header.Title = Text(xml);
        } else if (xml.Is("generator")) {
            header.Generator = Text(xml);
        } else if (xml.Is("verbilo-table")) {
            TKvtmlTableLayout& layout = header.Layout;
            layout.Present = true;
            layout.CodePage = xml.ToNumber(Attribute(xml, "codepage"));
            layout.Word = Attribute(xml, "word");
            layout.Translations = Words(Attribute(xml, "translations"));
            layout.Third = Attribute(xml, "third");
            layout.Part = Attribute(xml, "part") == "yes";
            layout.Transcript = Attribute(xml, "transcript") == "yes";
            xml.Skip();
        } else {
            xml.Skip();
        }
    }
}

using TTypeMember = std::tuple<std::string, std::string, std::string>;

// A word-type container lists the translations of its type by entry and
// language; sub-containers refine the type ("Noun", then "Masculine").
template <class TXml>
void ReadWordTypes(TXml& xml, const std::string& outer, std::size_t depth,
                   const std::function<void(TTypeMember)>& member)
{
    if (depth > MaximumDepth) xml.Refuse(Problem(xml.Line(), "the elements are nested too deeply"));
    std::string type = outer;
    while (xml.Next()) {
        if (xml.Is("name")) {
            const std::string name = Text(xml);
            type = outer.empty() ? name : name.empty() ? outer : outer + "/" + name;
        } else if (xml.Is("container")) {
            ReadWordTypes(xml, type, depth + 1, member);
        } else if (xml.Is("entry") || xml.Is("containerentry")) {
            const std::string entry = Attribute(xml, "id");
            while (xml.Next()) {
                if (xml.Is("translation") || xml.Is("containertranslation"))
                    member({entry, Attribute(xml, "id"), type});
                xml.Skip();
            }
        } else {
            xml.Skip();
        }
    }
}

template <class TXml>
void ReadLanguages(TXml& xml, TKvtmlHeader& header)
{
    while (xml.Next()) {
        if (!xml.Is("identifier")) {
            xml.Skip();
            continue;
        }
        TKvtmlLanguage language{Attribute(xml, "id"), {}, {}};
        while (xml.Next()) {
            if (xml.Is("name"))
                language.Name = Text(xml);
            else if (xml.Is("locale"))
                language.Locale = Text(xml);
            else
                xml.Skip();
        }
        header.Languages.push_back(std::move(language));
    }
}

// The whole file, handed on to `visitor` as it is read.
template <class TXml>
void Walk(TXml& xml, const TKvtmlVisitor& visitor)
{
    if (!xml.Next()) {
        xml.Check();
        xml.Refuse(std::runtime_error("holds no XML elements"));
    }
    if (!xml.Is("kvtml"))
        xml.Refuse(
            Problem(xml.Line(), "this is not a KVTML file: its root element is <" + xml.ElementName() + ">"));
    const unsigned rootLine = xml.Line();

    TKvtmlHeader header;
    bool identifiers = false, sent = false;
    std::vector<TKvtmlEntry> pendingEntries;
    std::vector<TTypeMember> pendingTypes;
    const auto sendHeader = [&] {
        if (sent || !identifiers) return;
        sent = true;
        if (visitor.Header) visitor.Header(header);
        for (const TKvtmlEntry& entry : pendingEntries)
            if (visitor.Entry) visitor.Entry(entry);
        pendingEntries.clear();
        for (const auto& [entry, language, type] : pendingTypes)
            if (visitor.WordType) visitor.WordType(entry, language, type);
        pendingTypes.clear();
    };
    TEntryRoom room;
    const TKvtmlEntry& entry = room.Entry;
    while (xml.Next()) {
        if (xml.Is("information")) {
            ReadInformation(xml, header);
        } else if (xml.Is("identifiers")) {
            ReadLanguages(xml, header);
            identifiers = true;
        } else if (xml.Is("entries")) {
            while (xml.Next()) {
                if (!xml.Is("entry")) {
                    xml.Skip();
                    continue;
                }
                ReadEntry(xml, room);
                sendHeader();
                if (!sent)
                    pendingEntries.push_back(entry);
                else if (visitor.Entry)
                    visitor.Entry(entry);
            }
        } else if (xml.Is("wordtypes")) {
            ReadWordTypes(xml, "", 0, [&](TTypeMember member) {
                sendHeader();
                if (!sent)
                    pendingTypes.push_back(std::move(member));
                else if (visitor.WordType)
                    visitor.WordType(std::get<0>(member), std::get<1>(member), std::get<2>(member));
            });
        } else {
            xml.Skip();
        }
    }
    xml.Check();
    if (!identifiers)
        xml.Refuse(Problem(rootLine,
                           "this is not KVTML 2 (it has no <identifiers>); older KVTML files can be "
                           "opened and saved again as KVTML 2 by the program that made them"));
    sendHeader();
}

}  // namespace kvtmlwalk
