#include "tools/verbilo-db/ankiwords.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

struct TNamedEntity {
    const char* Name;
    char32_t Code;
};

// The entities an editor writes, and the Latin-1 letters by name.
constexpr TNamedEntity NamedEntities[] = {
    {"amp", '&'},      {"lt", '<'},        {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
    {"nbsp", 0xA0},    {"iexcl", 0xA1},    {"cent", 0xA2},    {"pound", 0xA3},   {"curren", 0xA4},
    {"yen", 0xA5},     {"brvbar", 0xA6},   {"sect", 0xA7},    {"uml", 0xA8},     {"copy", 0xA9},
    {"ordf", 0xAA},    {"laquo", 0xAB},    {"not", 0xAC},     {"shy", 0xAD},     {"reg", 0xAE},
    {"macr", 0xAF},    {"deg", 0xB0},      {"plusmn", 0xB1},  {"sup2", 0xB2},    {"sup3", 0xB3},
    {"acute", 0xB4},   {"micro", 0xB5},    {"para", 0xB6},    {"middot", 0xB7},  {"cedil", 0xB8},
    {"sup1", 0xB9},    {"ordm", 0xBA},     {"raquo", 0xBB},   {"frac14", 0xBC},  {"frac12", 0xBD},
    {"frac34", 0xBE},  {"iquest", 0xBF},   {"Agrave", 0xC0},  {"Aacute", 0xC1},  {"Acirc", 0xC2},
    {"Atilde", 0xC3},  {"Auml", 0xC4},     {"Aring", 0xC5},   {"AElig", 0xC6},   {"Ccedil", 0xC7},
    {"Egrave", 0xC8},  {"Eacute", 0xC9},   {"Ecirc", 0xCA},   {"Euml", 0xCB},    {"Igrave", 0xCC},
    {"Iacute", 0xCD},  {"Icirc", 0xCE},    {"Iuml", 0xCF},    {"ETH", 0xD0},     {"Ntilde", 0xD1},
    {"Ograve", 0xD2},  {"Oacute", 0xD3},   {"Ocirc", 0xD4},   {"Otilde", 0xD5},  {"Ouml", 0xD6},
    {"times", 0xD7},   {"Oslash", 0xD8},   {"Ugrave", 0xD9},  {"Uacute", 0xDA},  {"Ucirc", 0xDB},
    {"Uuml", 0xDC},    {"Yacute", 0xDD},   {"THORN", 0xDE},   {"szlig", 0xDF},   {"agrave", 0xE0},
    {"aacute", 0xE1},  {"acirc", 0xE2},    {"atilde", 0xE3},  {"auml", 0xE4},    {"aring", 0xE5},
    {"aelig", 0xE6},   {"ccedil", 0xE7},   {"egrave", 0xE8},  {"eacute", 0xE9},  {"ecirc", 0xEA},
    {"euml", 0xEB},    {"igrave", 0xEC},   {"iacute", 0xED},  {"icirc", 0xEE},   {"iuml", 0xEF},
    {"eth", 0xF0},     {"ntilde", 0xF1},   {"ograve", 0xF2},  {"oacute", 0xF3},  {"ocirc", 0xF4},
    {"otilde", 0xF5},  {"ouml", 0xF6},     {"divide", 0xF7},  {"oslash", 0xF8},  {"ugrave", 0xF9},
    {"uacute", 0xFA},  {"ucirc", 0xFB},    {"uuml", 0xFC},    {"yacute", 0xFD},  {"thorn", 0xFE},
    {"yuml", 0xFF},    {"OElig", 0x152},   {"oelig", 0x153},  {"ndash", 0x2013}, {"mdash", 0x2014},
    {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"sbquo", 0x201A}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
    {"bdquo", 0x201E}, {"hellip", 0x2026}, {"euro", 0x20AC},  {"trade", 0x2122},
};

// Tags after which the text goes on on a new line.
constexpr const char* BreakingTags[] = {"br", "div", "p",  "li", "ul", "ol", "tr", "td",    "th",
                                        "h1", "h2",  "h3", "h4", "h5", "h6", "hr", "table", "blockquote"};

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The entity at text[i] ('&'): appends its character and returns the
// length it takes, or 0 when it is none (the '&' then stands as it is).
std::size_t Entity(std::string_view text, std::size_t i, std::string& out)
{
    const std::size_t end = text.find(';', i);
    if (end == std::string_view::npos || end - i > 12 || end == i + 1) return 0;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    char32_t code = 0;
    if (name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string_view digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        for (const char c : digits) {
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                return 0;
            code = code * (hex ? 16 : 10) + digit;
            if (code > 0x10FFFF) return 0;
        }
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    } else {
        const auto found = std::find_if(std::begin(NamedEntities), std::end(NamedEntities),
                                        [&](const TNamedEntity& e) { return name == e.Name; });
        if (found == std::end(NamedEntities)) return 0;
        code = found->Code;
    }
    // A no-break space is a blank in a word table.
    AppendUtf8(out, code == 0xA0 ? U' ' : code);
    return end - i + 1;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A field: text between separators; a field that starts with a double quote
// runs to the closing one, may hold separators and line breaks, and doubles
// its quotes.
struct TNote {
    unsigned Line = 0;
    std::vector<std::string> Fields;
};

std::vector<TNote> SplitNotes(const std::string& text, std::size_t i, unsigned line, char separator)
{
    std::vector<TNote> notes;
    while (i < text.size()) {
        TNote note{line, {}};
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                const unsigned opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size())
                        throw std::runtime_error("line " + std::to_string(opened) +
                                                 ": a quoted field is not closed");
                    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                    } else if (text[i] == '"') {
                        ++i;
                        break;
                    } else {
                        if (text[i] == '\n') ++line;
                        field += text[i++];
                    }
                }
            }
            while (i < text.size() && text[i] != separator && text[i] != '\n') field += text[i++];
            if (!field.empty() && field.back() == '\r' && (i >= text.size() || text[i] == '\n'))
                field.pop_back();
            note.Fields.push_back(std::move(field));
            if (i < text.size() && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        if (i < text.size()) {
            ++i;  // the line break
            ++line;
        }
        if (!(note.Fields.size() == 1 && note.Fields[0].empty())) notes.push_back(std::move(note));
    }
    return notes;
}

char Separator(const std::string& value, unsigned line)
{
    const std::string name = Lower(value);
    if (name == "tab") return '\t';
    if (name == "comma") return ',';
    if (name == "semicolon") return ';';
    if (name == "space") return ' ';
    if (name == "pipe") return '|';
    if (name == "colon") return ':';
    if (value.size() == 1) return value[0];
    throw std::runtime_error("line " + std::to_string(line) + ": the separator \"" + value +
                             "\" is not known");
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

}  // namespace

bool LooksLikeAnkiText(const std::string& bytes)
{
    const std::string_view text = std::string_view(bytes).substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    return text.starts_with("#separator:") || text.starts_with("#html:");
}

std::string NoteFieldText(const std::string& html)
{
    std::string text;
    const std::string_view in(html);
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] == '<') {
            const std::size_t end = in.find('>', i);
            if (end == std::string_view::npos) {
                text += in.substr(i);
                break;
            }
            std::string_view tag = in.substr(i + 1, end - i - 1);
            if (tag.starts_with('/')) tag.remove_prefix(1);
            const std::string name = Lower(tag.substr(0, tag.find_first_of(" \t\r\n/")));
            if (std::find_if(std::begin(BreakingTags), std::end(BreakingTags),
                             [&](const char* t) { return name == t; }) != std::end(BreakingTags))
                text += ' ';
            i = end + 1;
        } else if (in[i] == '&') {
            const std::size_t used = Entity(in, i, text);
            if (used == 0)
                text += in[i++];
            else
                i += used;
        } else if (in.substr(i).starts_with("[sound:")) {
            const std::size_t end = in.find(']', i);
            i = end == std::string_view::npos ? in.size() : end + 1;
        } else {
            text += in[i++];
        }
    }
    // White space runs of any kind are one blank.
    std::string plain;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (blank && (plain.empty() || plain.back() == ' ')) continue;
        plain += blank ? ' ' : c;
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    return plain;
}

TWordList ReadAnkiWords(const std::string& path) { return AnkiWords(ReadSourceFile(path), path); }

TWordList AnkiWords(const std::string& bytes, const std::string& path)
{
    std::size_t i = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    unsigned line = 1;
    char separator = '\t';
    bool html = false;
    std::set<std::size_t> skipped;  // 0-based columns that are not note fields
    // Header lines come first, one "#key:value" each.
    while (i < bytes.size() && bytes[i] == '#') {
        std::size_t end = bytes.find('\n', i);
        if (end == std::string::npos) end = bytes.size();
        const std::string header = bytes.substr(i + 1, end - i - 1);
        const std::size_t colon = header.find(':');
        const std::string key = Lower(Trim(header.substr(0, colon)));
        const std::string value = colon == std::string::npos ? "" : Trim(header.substr(colon + 1));
        if (key == "separator")
            separator = Separator(value, line);
        else if (key == "html")
            html = Lower(value) == "true";
        else if (key.ends_with(" column")) {
            // guid, notetype, deck and tags columns, counted from 1.
            const unsigned long column = std::strtoul(value.c_str(), nullptr, 10);
            if (column > 0 && column < 10000) skipped.insert(column - 1);
        }
        i = end < bytes.size() ? end + 1 : end;
        ++line;
    }

    std::vector<TNote> notes;
    try {
        notes = SplitNotes(bytes, i, line, separator);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path + ": " + error.what());
    }

    TWordList words;
    words.Source = path;
    std::size_t translations = 0, leftOut = 0;
    TWordRow row;
    std::vector<std::string> fields;
    for (const TNote& note : notes) {
        fields.clear();
        for (std::size_t c = 0; c < note.Fields.size(); ++c)
            if (!skipped.count(c))
                fields.push_back(html ? NoteFieldText(note.Fields[c]) : Trim(note.Fields[c]));
        const bool anyTranslation =
            std::any_of(fields.begin() + std::min<std::size_t>(1, fields.size()), fields.end(),
                        [](const std::string& f) { return !f.empty(); });
        if (fields.empty() || fields[0].empty() || !anyTranslation) {
            ++leftOut;
            continue;
        }
        // Trailing empty fields make no answer boxes.
        std::size_t used = fields.size();
        while (used > 1 && fields[used - 1].empty()) --used;
        translations = std::max(translations, used - 1);
        row.Where = "line " + std::to_string(note.Line);
        row.Values.assign(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(used));
        words.Rows.Add(row);
    }
    if (words.Rows.Empty()) throw std::runtime_error(path + " holds no note with a word and a translation");
    words.Columns.push_back({"WORD", false, "field 1 (WORD)"});
    for (std::size_t k = 1; k <= translations; ++k) {
        const std::string name = "TRANS" + std::to_string(k);
        words.Columns.push_back({name, true, "field " + std::to_string(k + 1) + " (" + name + ")"});
    }
    if (leftOut)
        words.Notes.push_back(std::to_string(leftOut) + (leftOut == 1 ? " note" : " notes") +
                              " without a word or a translation left out");
    return words;
}
