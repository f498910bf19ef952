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
//   std::string Attribute(name)     its value, blanks at the ends trimmed
//   void Attributes(f)              f(name, value) for every attribute
//   std::string Text()              the element's text, line breaks and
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
TKvtmlGrade ReadGrade(TXml& xml)
{
    // Parley also keeps a <pregrade>, the steps of its first learning of a
    // word before the grade rises; the table has nothing it could become.
    TKvtmlGrade grade;
    while (xml.Next()) {
        if (xml.Is("currentgrade"))
            grade.Grade = xml.ToNumber(xml.Text());
        else if (xml.Is("count"))
            grade.Count = xml.ToNumber(xml.Text());
        else if (xml.Is("errorcount"))
            grade.ErrorCount = xml.ToNumber(xml.Text());
        else if (xml.Is("date"))
            grade.Date = xml.Text();
        else
            xml.Skip();
    }
    return grade;
}

template <class TXml>
void ReadTranslation(TXml& xml, TKvtmlTranslation& translation)
{
    while (xml.Next()) {
        if (xml.Is("text")) {
            translation.Text = xml.Text();
        } else if (xml.Is("pronunciation")) {
            translation.Pronunciation = xml.Text();
        } else if (xml.Is("grade")) {
            // Parley writes the grade inside the answer's language without
            // saying which language it was asked from.
            std::string from = xml.Attribute("fromid");
            translation.Grades[std::move(from)] = ReadGrade(xml);
        } else {
            xml.Skip();
        }
    }
}

template <class TXml>
void ReadEntry(TXml& xml, TKvtmlEntry& entry)
{
    entry.Id = xml.Attribute("id");
    entry.Line = xml.Line();
    while (xml.Next()) {
        if (xml.Is("deactivated")) {
            entry.Deactivated = xml.Text() == "true";
        } else if (xml.Is("translation")) {
            // A language given twice is the last one given.
            TKvtmlTranslation& translation = entry.Translations[xml.Attribute("id")];
            translation = {};
            ReadTranslation(xml, translation);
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
            header.Title = xml.Text();
        } else if (xml.Is("generator")) {
            header.Generator = xml.Text();
        } else if (xml.Is("verbilo-table")) {
            TKvtmlTableLayout& layout = header.Layout;
            layout.Present = true;
            layout.CodePage = xml.ToNumber(xml.Attribute("codepage"));
            layout.Word = xml.Attribute("word");
            layout.Translations = Words(xml.Attribute("translations"));
            layout.Third = xml.Attribute("third");
            layout.Part = xml.Attribute("part") == "yes";
            layout.Transcript = xml.Attribute("transcript") == "yes";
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
            const std::string name = xml.Text();
            type = outer.empty() ? name : name.empty() ? outer : outer + "/" + name;
        } else if (xml.Is("container")) {
            ReadWordTypes(xml, type, depth + 1, member);
        } else if (xml.Is("entry") || xml.Is("containerentry")) {
            const std::string entry = xml.Attribute("id");
            while (xml.Next()) {
                if (xml.Is("translation") || xml.Is("containertranslation"))
                    member({entry, xml.Attribute("id"), type});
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
        TKvtmlLanguage language{xml.Attribute("id"), {}, {}};
        while (xml.Next()) {
            if (xml.Is("name"))
                language.Name = xml.Text();
            else if (xml.Is("locale"))
                language.Locale = xml.Text();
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
        xml.Refuse(Problem(xml.Line(),
                           "this is not a KVTML file: its root element is <" + xml.ElementName() + ">"));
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
    TKvtmlEntry entry;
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
                entry.Deactivated = false;
                entry.Translations.clear();
                entry.Exact.clear();
                ReadEntry(xml, entry);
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
        xml.Refuse(Problem(rootLine, "this is not KVTML 2 (it has no <identifiers>); older KVTML files can be "
                                     "opened and saved again as KVTML 2 by the program that made them"));
    sendHeader();
}

}  // namespace kvtmlwalk
