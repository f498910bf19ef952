#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/verbilo-db/kvtmldocument.h"

namespace {

// Nobody nests word types this deep; a file that does is refused rather
// than walked.
constexpr std::size_t MaximumDepth = 64;

std::runtime_error Problem(unsigned line, const std::string& text)
{
    return std::runtime_error("line " + std::to_string(line) + ": " + text);
}

unsigned Line(const QXmlStreamReader& xml) { return static_cast<unsigned>(xml.lineNumber()); }

bool Is(const QXmlStreamReader& xml, const char* name) { return xml.name() == QLatin1String(name); }

std::string Attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toString().trimmed().toStdString();
}

// Surrounding white space is layout; a line break inside a text is a blank.
std::string Plain(QString text)
{
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return text.trimmed().toStdString();
}

std::string ElementText(QXmlStreamReader& xml)
{
    return Plain(xml.readElementText(QXmlStreamReader::SkipChildElements));
}

unsigned Number(QXmlStreamReader& xml)
{
    bool ok = false;
    const unsigned value = QString::fromStdString(ElementText(xml)).toUInt(&ok);
    return ok ? value : 0;
}

TKvtmlGrade ReadGrade(QXmlStreamReader& xml)
{
    // Parley also keeps a <pregrade>, the steps of its first learning of a
    // word before the grade rises; the table has nothing it could become.
    TKvtmlGrade grade;
    while (xml.readNextStartElement()) {
        if (Is(xml, "currentgrade"))
            grade.Grade = Number(xml);
        else if (Is(xml, "count"))
            grade.Count = Number(xml);
        else if (Is(xml, "errorcount"))
            grade.ErrorCount = Number(xml);
        else if (Is(xml, "date"))
            grade.Date = ElementText(xml);
        else
            xml.skipCurrentElement();
    }
    return grade;
}

TKvtmlTranslation ReadTranslation(QXmlStreamReader& xml)
{
    TKvtmlTranslation translation;
    while (xml.readNextStartElement()) {
        if (Is(xml, "text")) {
            translation.Text = ElementText(xml);
        } else if (Is(xml, "pronunciation")) {
            translation.Pronunciation = ElementText(xml);
        } else if (Is(xml, "grade")) {
            // Parley writes the grade inside the answer's language without
            // saying which language it was asked from.
            const std::string from = Attribute(xml, "fromid");
            translation.Grades[from] = ReadGrade(xml);
        } else {
            xml.skipCurrentElement();
        }
    }
    return translation;
}

TKvtmlEntry ReadEntry(QXmlStreamReader& xml)
{
    TKvtmlEntry entry;
    entry.Id = Attribute(xml, "id");
    entry.Line = Line(xml);
    while (xml.readNextStartElement()) {
        if (Is(xml, "deactivated")) {
            entry.Deactivated = ElementText(xml) == "true";
        } else if (Is(xml, "translation")) {
            const std::string id = Attribute(xml, "id");
            entry.Translations[id] = ReadTranslation(xml);
        } else if (Is(xml, "verbilo-exact")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes())
                entry.Exact[attribute.name().toString().toStdString()] =
                    PercentDecoded(attribute.value().toString().toStdString());
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    return entry;
}

std::vector<std::string> Words(const std::string& text)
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

void ReadInformation(QXmlStreamReader& xml, TKvtmlHeader& header)
{
    while (xml.readNextStartElement()) {
        if (Is(xml, "title")) {
            header.Title = ElementText(xml);
        } else if (Is(xml, "generator")) {
            header.Generator = ElementText(xml);
        } else if (Is(xml, "verbilo-table")) {
            TKvtmlTableLayout& layout = header.Layout;
            layout.Present = true;
            layout.CodePage = QString::fromStdString(Attribute(xml, "codepage")).toUInt();
            layout.Word = Attribute(xml, "word");
            layout.Translations = Words(Attribute(xml, "translations"));
            layout.Third = Attribute(xml, "third");
            layout.Part = Attribute(xml, "part") == "yes";
            layout.Transcript = Attribute(xml, "transcript") == "yes";
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
}

using TTypeMember = std::tuple<std::string, std::string, std::string>;

// A word-type container lists the translations of its type by entry and
// language; sub-containers refine the type ("Noun", then "Masculine").
void ReadWordTypes(QXmlStreamReader& xml, const std::string& outer, std::size_t depth,
                   const std::function<void(TTypeMember)>& member)
{
    if (depth > MaximumDepth) throw Problem(Line(xml), "the elements are nested too deeply");
    std::string type = outer;
    while (xml.readNextStartElement()) {
        if (Is(xml, "name")) {
            const std::string name = ElementText(xml);
            type = outer.empty() ? name : name.empty() ? outer : outer + "/" + name;
        } else if (Is(xml, "container")) {
            ReadWordTypes(xml, type, depth + 1, member);
        } else if (Is(xml, "entry") || Is(xml, "containerentry")) {
            const std::string entry = Attribute(xml, "id");
            while (xml.readNextStartElement()) {
                if (Is(xml, "translation") || Is(xml, "containertranslation"))
                    member({entry, Attribute(xml, "id"), type});
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
}

}  // namespace

void ReadKvtmlFile(const std::string& path, const TKvtmlVisitor& visitor)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path + ": " + file.errorString().toStdString());
    QXmlStreamReader xml(&file);
    const auto failed = [&] {
        return Problem(Line(xml), "not well-formed XML (" + xml.errorString().toStdString() + ")");
    };
    if (!xml.readNextStartElement()) {
        if (xml.hasError()) throw failed();
        throw std::runtime_error("holds no XML elements");
    }
    if (!Is(xml, "kvtml"))
        throw Problem(Line(xml), "this is not a KVTML file: its root element is <" +
                                     xml.name().toString().toStdString() + ">");
    const unsigned rootLine = Line(xml);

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
    while (xml.readNextStartElement()) {
        if (Is(xml, "information")) {
            ReadInformation(xml, header);
        } else if (Is(xml, "identifiers")) {
            while (xml.readNextStartElement()) {
                if (!Is(xml, "identifier")) {
                    xml.skipCurrentElement();
                    continue;
                }
                TKvtmlLanguage language{Attribute(xml, "id"), {}, {}};
                while (xml.readNextStartElement()) {
                    if (Is(xml, "name"))
                        language.Name = ElementText(xml);
                    else if (Is(xml, "locale"))
                        language.Locale = ElementText(xml);
                    else
                        xml.skipCurrentElement();
                }
                header.Languages.push_back(std::move(language));
            }
            identifiers = true;
        } else if (Is(xml, "entries")) {
            while (xml.readNextStartElement()) {
                if (!Is(xml, "entry")) {
                    xml.skipCurrentElement();
                    continue;
                }
                TKvtmlEntry entry = ReadEntry(xml);
                sendHeader();
                if (!sent)
                    pendingEntries.push_back(std::move(entry));
                else if (visitor.Entry)
                    visitor.Entry(entry);
            }
        } else if (Is(xml, "wordtypes")) {
            ReadWordTypes(xml, "", 0, [&](TTypeMember member) {
                sendHeader();
                if (!sent)
                    pendingTypes.push_back(std::move(member));
                else if (visitor.WordType)
                    visitor.WordType(std::get<0>(member), std::get<1>(member), std::get<2>(member));
            });
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) throw failed();
    if (!identifiers)
        throw Problem(rootLine, "this is not KVTML 2 (it has no <identifiers>); older KVTML files can be "
                                "opened and saved again as KVTML 2 by the program that made them");
    sendHeader();
}

std::string PercentEncoded(const std::string& text)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7F && b != '%') {
            out += c;
        } else {
            out += '%';
            out += Hex[b >> 4];
            out += Hex[b & 0xF];
        }
    }
    return out;
}

std::string PercentDecoded(const std::string& text)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
            out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
