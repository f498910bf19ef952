#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/verbilo-db/kvtmldocument.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void Text(QXmlStreamWriter& xml, const char* name, const std::string& text)
{
    if (!text.empty()) xml.writeTextElement(QLatin1String(name), Q(text));
}

}  // namespace

struct TKvtmlWriter::TState {
    explicit TState(const std::function<void(std::string_view)>& sink) : Sink(sink), Xml(&Text) {}
    // What the XML writer wrote, handed on in pieces of some size: the
    // writer itself writes a few characters at a time, which a device
    // would take one call each.
    void Hand(bool all)
    {
        if (!all && Text.size() < 128 * 1024) return;
        const QByteArray bytes = Text.toUtf8();
        Sink(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        Text.clear();
    }
    std::function<void(std::string_view)> Sink;
    QString Text;
    QXmlStreamWriter Xml;
    // Word types in the order they first appear, each with its members
    // (entry and language ids).
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> WordTypes;
    std::map<std::string, std::size_t> TypeIndex;
    bool Finished = false;
};

TKvtmlWriter::TKvtmlWriter(const std::function<void(std::string_view bytes)>& sink, const TKvtmlHeader& header)
    : State(new TState(sink))
{
    QXmlStreamWriter& xml = State->Xml;
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDTD(
        QStringLiteral("<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">"));
    xml.writeStartElement(QStringLiteral("kvtml"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));

    xml.writeStartElement(QStringLiteral("information"));
    Text(xml, "generator", header.Generator);
    Text(xml, "title", header.Title);
    if (header.Layout.Present) {
        // Other programs pass over an element they do not know; verbilo-db
        // import reads the table's layout and code page from it.
        const TKvtmlTableLayout& layout = header.Layout;
        xml.writeEmptyElement(QStringLiteral("verbilo-table"));
        xml.writeAttribute(QStringLiteral("codepage"), QString::number(layout.CodePage));
        xml.writeAttribute(QStringLiteral("word"), Q(layout.Word));
        std::string translations;
        for (const std::string& id : layout.Translations)
            translations += (translations.empty() ? "" : " ") + id;
        xml.writeAttribute(QStringLiteral("translations"), Q(translations));
        if (!layout.Third.empty()) xml.writeAttribute(QStringLiteral("third"), Q(layout.Third));
        xml.writeAttribute(QStringLiteral("part"),
                           layout.Part ? QStringLiteral("yes") : QStringLiteral("no"));
        xml.writeAttribute(QStringLiteral("transcript"),
                           layout.Transcript ? QStringLiteral("yes") : QStringLiteral("no"));
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("identifiers"));
    for (const TKvtmlLanguage& language : header.Languages) {
        xml.writeStartElement(QStringLiteral("identifier"));
        xml.writeAttribute(QStringLiteral("id"), Q(language.Id));
        Text(xml, "name", language.Name);
        Text(xml, "locale", language.Locale);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("entries"));
}

TKvtmlWriter::~TKvtmlWriter() { delete State; }

void TKvtmlWriter::Write(const TKvtmlEntry& entry)
{
    QXmlStreamWriter& xml = State->Xml;
    xml.writeStartElement(QStringLiteral("entry"));
    xml.writeAttribute(QStringLiteral("id"), Q(entry.Id));
    if (entry.Deactivated) xml.writeTextElement(QStringLiteral("deactivated"), QStringLiteral("true"));
    for (const auto& [id, translation] : entry.Translations) {
        xml.writeStartElement(QStringLiteral("translation"));
        xml.writeAttribute(QStringLiteral("id"), Q(id));
        Text(xml, "text", translation.Text);
        Text(xml, "pronunciation", translation.Pronunciation);
        for (const auto& [from, grade] : translation.Grades) {
            xml.writeStartElement(QStringLiteral("grade"));
            xml.writeAttribute(QStringLiteral("fromid"), Q(from));
            xml.writeTextElement(QStringLiteral("currentgrade"), QString::number(grade.Grade));
            xml.writeTextElement(QStringLiteral("count"), QString::number(grade.Count));
            xml.writeTextElement(QStringLiteral("errorcount"), QString::number(grade.ErrorCount));
            Text(xml, "date", grade.Date);
            xml.writeEndElement();
        }
        xml.writeEndElement();
        if (translation.WordType.empty()) continue;
        auto [type, fresh] = State->TypeIndex.try_emplace(translation.WordType, State->WordTypes.size());
        if (fresh) State->WordTypes.push_back({translation.WordType, {}});
        State->WordTypes[type->second].second.emplace_back(entry.Id, id);
    }
    if (!entry.Exact.empty()) {
        xml.writeEmptyElement(QStringLiteral("verbilo-exact"));
        for (const auto& [field, value] : entry.Exact) xml.writeAttribute(Q(field), Q(PercentEncoded(value)));
    }
    xml.writeEndElement();
    State->Hand(false);
}

void TKvtmlWriter::Finish()
{
    QXmlStreamWriter& xml = State->Xml;
    xml.writeEndElement();  // entries
    if (!State->WordTypes.empty()) {
        xml.writeStartElement(QStringLiteral("wordtypes"));
        for (const auto& [name, members] : State->WordTypes) {
            xml.writeStartElement(QStringLiteral("container"));
            xml.writeTextElement(QStringLiteral("name"), Q(name));
            for (std::size_t i = 0; i < members.size();) {
                // One entry element per entry, listing its translations.
                const std::string& entryId = members[i].first;
                xml.writeStartElement(QStringLiteral("entry"));
                xml.writeAttribute(QStringLiteral("id"), Q(entryId));
                for (; i < members.size() && members[i].first == entryId; ++i) {
                    xml.writeEmptyElement(QStringLiteral("translation"));
                    xml.writeAttribute(QStringLiteral("id"), Q(members[i].second));
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    State->Hand(true);
}
