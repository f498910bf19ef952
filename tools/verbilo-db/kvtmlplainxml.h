#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thrown by the quick reader where a file holds what it leaves to the
// general XML reader.
struct TUnsupportedXml {};

// A quick reader of XML files as KVTML files are written: UTF-8, elements,
// attributes, text with the five predefined entities and character
// references, comments, an XML declaration and a DOCTYPE without an
// internal subset. Whatever else a file holds, and whatever is not
// well-formed, it does not judge: it throws TUnsupportedXml and the file
// goes to the general reader (which finds the same in all it accepts, and
// says what is wrong with the rest). The file is read in pieces; only the
// piece at hand is held. Offers what kvtmlwalk.h asks of a reader.
class TPlainXmlReader {
public:
    explicit TPlainXmlReader(const std::string& path);
    ~TPlainXmlReader();
    TPlainXmlReader(const TPlainXmlReader&) = delete;
    TPlainXmlReader& operator=(const TPlainXmlReader&) = delete;

    bool Next();
    template <std::size_t N>
    bool Is(const char (&name)[N]) const
    {
        return Name.size() == N - 1 && std::memcmp(Name.data(), name, N - 1) == 0;
    }
    std::string ElementName() const { return std::string(Name); }
    template <std::size_t N>
    void Attribute(const char (&name)[N], std::string& value) const
    {
        for (const TAttribute& attribute : TagAttributes)
            if (attribute.Name.size() == N - 1 && std::memcmp(attribute.Name.data(), name, N - 1) == 0) {
                Value(attribute, value);
                Trim(value);
                return;
            }
        value.clear();
    }
    template <class F>
    void Attributes(F visit) const
    {
        std::string value;
        for (const TAttribute& attribute : TagAttributes) {
            Value(attribute, value);
            visit(std::string(attribute.Name), value);
        }
    }
    void Text(std::string& text);
    unsigned ToNumber(const std::string& text) const;
    void Skip();
    unsigned Line();
    [[noreturn]] void Refuse(const std::runtime_error&) { throw TUnsupportedXml{}; }
    void Check() {}

private:
    struct TAttribute {
        std::string_view Name, Raw;
        bool Plain;  // no reference, tab or line break to replace
    };

    bool Refill(std::size_t keep);
    void KeepAhead();
    void Ahead(std::size_t count);
    std::size_t Seek(std::string_view pattern, std::size_t offset);
    void Characters(std::string* out);
    // Reads on past the end of the element just opened, putting its own
    // text (not its children's) into `text` when there is one.
    void ToElementEnd(std::string* text);
    std::size_t Reference(std::size_t i, std::string* out) const;
    bool Validate(std::size_t from, std::size_t to, bool attribute) const;
    std::size_t NameEnd(std::size_t i) const;
    bool Unfinished(std::size_t i) const;
    std::size_t TagEnd();
    void Prolog();
    void Declaration();
    void Doctype();
    enum class TMarkup { Start, End, Comment };
    TMarkup Markup();
    bool StartTag();
    bool EndTag();
    void Comment();
    void Close();
    void Value(const TAttribute& attribute, std::string& value) const;
    static void Trim(std::string& value);

    int File = -1;
    std::vector<char> Buffer;
    std::size_t Pos = 0, Len = 0;  // Buffer[Len] and on are zero
    std::size_t Encoded = 0;       // the bytes before it are well-formed UTF-8
    bool AtEnd = false;
    unsigned Lines = 0;
    std::size_t Counted = 0;  // Lines counts the line breaks before it
    bool Started = false, PendingEnd = false;
    // The names of the open elements one after the other, and where each ends.
    std::string OpenNames;
    std::vector<std::uint32_t> OpenEnds;
    std::string_view Name;
    std::vector<TAttribute> TagAttributes;
};
