/*
 * Reads a KVTML file through one shared walk that can run over either of two XML readers, and
 * reports what it finds to the visitor's callbacks. ReadKvtmlFile tries the quick reader first and
 * falls back to the one built on Qt. Callbacks already made cannot be taken back, so it counts
 * them and holds back as many in the second pass. The percent functions at the end are a separate
 * pair that turns text into printable ASCII and back.
 */
#include <QFile>
#include <QString>
#include <QXmlStreamReader>

#include <stdexcept>
#include <string>

#include "tools/verbilo-db/kvtmldocument.h"
#include "tools/verbilo-db/kvtmlplainxml.h"
#include "tools/verbilo-db/kvtmlwalk.h"

namespace {

// Qt's stream reader, as kvtmlwalk.h asks of a reader.
class TQtXml {
public:
    explicit TQtXml(QIODevice* device) : Xml(device) {}

    // False means either that the enclosing element has ended or that the XML is broken; Check
    // tells the two apart.
    bool Next() { return Xml.readNextStartElement(); }
    bool Is(const char* name) const { return Xml.name() == QLatin1String(name); }
    std::string ElementName() const { return Xml.name().toString().toStdString(); }
    void Attribute(const char* name, std::string& value) const
    {
        value = Xml.attributes().value(QLatin1String(name)).toString().trimmed().toStdString();
    }
    template <class F>
    void Attributes(F visit) const
    {
        // Unlike Attribute, this hands values on untrimmed.
        for (const QXmlStreamAttribute& attribute : Xml.attributes())
            visit(attribute.name().toString().toStdString(), attribute.value().toString().toStdString());
    }
    // Surrounding white space is layout; a line break inside a text is a blank.
    void Text(std::string& into)
    {
        // Leaves out the text of child elements and ends on this element's end tag, so the walk
        // can go on with the next sibling.
        QString text = Xml.readElementText(QXmlStreamReader::SkipChildElements);
        for (QChar& c : text)
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
        into = text.trimmed().toStdString();
    }
    unsigned ToNumber(const std::string& text) const
    {
        // Text that is empty, negative, not a number or too large for unsigned gives 0.
        bool ok = false;
        const unsigned value = QString::fromStdString(text).toUInt(&ok);
        return ok ? value : 0;
    }
    void Skip() { Xml.skipCurrentElement(); }
    unsigned Line() const { return static_cast<unsigned>(Xml.lineNumber()); }
    [[noreturn]] void Refuse(const std::runtime_error& error) { throw error; }
    void Check()
    {
        if (Xml.hasError())
            throw kvtmlwalk::Problem(Line(), "not well-formed XML (" + Xml.errorString().toStdString() + ")");
    }

private:
    QXmlStreamReader Xml;
};

}  // namespace

void ReadKvtmlFileGenerally(const std::string& path, const TKvtmlVisitor& visitor)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path + ": " + file.errorString().toStdString());
    // The XML reader pulls from the file as it goes, so the file must be declared first and
    // outlive it.
    TQtXml xml(&file);
    kvtmlwalk::Walk(xml, visitor);
}

bool ReadKvtmlFileQuickly(const std::string& path, const TKvtmlVisitor& visitor)
{
    try {
        TPlainXmlReader xml(path);
        kvtmlwalk::Walk(xml, visitor);
        return true;
    } catch (const TUnsupportedXml&) {
        // Callbacks made before this point stay made; the caller has to allow for them.
        return false;
    }
}

void ReadKvtmlFile(const std::string& path, const TKvtmlVisitor& visitor)
{
    // The quick reader reads what it can; where it stops, the general one
    // reads the file again and hands on only what comes after. Both find
    // the same in what the quick one reads.
    std::size_t handed = 0;
    // A callback is set only where the visitor has one, and all kinds share one counter.
    TKvtmlVisitor counted;
    if (visitor.Header)
        counted.Header = [&](const TKvtmlHeader& header) {
            visitor.Header(header);
            ++handed;
        };
    if (visitor.Entry)
        counted.Entry = [&](const TKvtmlEntry& entry) {
            visitor.Entry(entry);
            ++handed;
        };
    if (visitor.WordType)
        counted.WordType = [&](const std::string& entry, const std::string& language,
                               const std::string& type) {
            visitor.WordType(entry, language, type);
            ++handed;
        };
    if (ReadKvtmlFileQuickly(path, counted)) return;

    std::size_t skipped = 0;
    // With two calls handed on, the first two here only raise skipped and return false; from the
    // third on the counts are equal and every call passes. Only the number is compared, so both
    // readers must make their callbacks in the same order.
    const auto fresh = [&] { return skipped == handed || (++skipped, false); };
    TKvtmlVisitor rest;
    if (visitor.Header)
        rest.Header = [&](const TKvtmlHeader& header) {
            if (fresh()) visitor.Header(header);
        };
    if (visitor.Entry)
        rest.Entry = [&](const TKvtmlEntry& entry) {
            if (fresh()) visitor.Entry(entry);
        };
    if (visitor.WordType)
        rest.WordType = [&](const std::string& entry, const std::string& language, const std::string& type) {
            if (fresh()) visitor.WordType(entry, language, type);
        };
    // An error thrown here reaches the caller, who may already have received part of the file.
    ReadKvtmlFileGenerally(path, rest);
}

std::string PercentEncoded(const std::string& text)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside Hex.
        const unsigned char b = static_cast<unsigned char>(c);
        // Works on bytes: a blank becomes %20 and a two-byte UTF-8 letter becomes two escapes.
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
        // A percent sign without two hex digits after it is kept as it stands, as in "100%".
        // Decoded output is not scanned again, so "%2541" gives "%41".
        if (text[i] == '%' && i + 2 < text.size() && digit(text[i + 1]) >= 0 && digit(text[i + 2]) >= 0) {
            out += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
