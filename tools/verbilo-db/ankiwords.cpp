#include "tools/verbilo-db/ankiwords.h"

#include "tools/verbilo-db/htmltext.h"
#include "tools/verbilo-db/parallel.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A field: text between separators; a field that starts with a double quote
// runs to the closing one, may hold separators and line breaks, and doubles
// its quotes (what follows the closing quote up to the separator belongs to
// it too). A field is a view into the text, or into the room of fields
// that had quotes: valid for the one call the note is given to.
struct TNote {
    unsigned Line = 0;
    std::vector<std::string_view> Fields;
};

// The notes from text[i] on, where a note starts on line `line`, up to the
// first note that starts at or after `until`: returns where that one
// starts (the end of the text when none does), as ReadCsvPart does.
std::size_t SplitNotes(std::string_view text, std::size_t i, unsigned line, std::size_t until, char separator,
                       const std::function<void(const TNote&)>& visit)
{
    TNote note;
    // Where the fields of the note lie: in the text, or in `quoted` (which
    // may move as it grows, so the views are made once the note is whole).
    struct TPlace {
        bool Quoted;
        std::size_t From, Size;
    };
    std::vector<TPlace> places;
    std::string quoted;
    const std::size_t size = text.size();
    while (i < size) {
        note.Line = line;
        places.clear();
        quoted.clear();
        for (;;) {
            TPlace place{false, i, 0};
            if (i < size && text[i] == '"') {
                const unsigned opened = line;
                place = {true, quoted.size(), 0};
                ++i;
                for (;;) {
                    if (i >= size)
                        throw std::runtime_error("line " + std::to_string(opened) +
                                                 ": a quoted field is not closed");
                    if (text[i] == '"' && i + 1 < size && text[i + 1] == '"') {
                        quoted += '"';
                        i += 2;
                    } else if (text[i] == '"') {
                        ++i;
                        break;
                    } else {
                        if (text[i] == '\n') ++line;
                        quoted += text[i++];
                    }
                }
            }
            std::size_t end = i;
            while (end < size && text[end] != separator && text[end] != '\n') ++end;
            if (place.Quoted) {
                quoted.append(text.substr(i, end - i));
                place.Size = quoted.size() - place.From;
            } else {
                place.Size = end - i;
            }
            i = end;
            const char* bytes = place.Quoted ? quoted.data() + place.From : text.data() + place.From;
            if (place.Size > 0 && bytes[place.Size - 1] == '\r' && (i >= size || text[i] == '\n')) {
                --place.Size;
                if (place.Quoted) quoted.pop_back();
            }
            places.push_back(place);
            if (i < size && text[i] == separator) {
                ++i;
                continue;
            }
            break;
        }
        if (i < size) {
            ++i;  // the line break
            ++line;
        }
        if (!(places.size() == 1 && places[0].Size == 0)) {
            note.Fields.resize(places.size());
            for (std::size_t f = 0; f < places.size(); ++f)
                note.Fields[f] = places[f].Quoted
                                     ? std::string_view(quoted).substr(places[f].From, places[f].Size)
                                     : text.substr(places[f].From, places[f].Size);
            visit(note);
        }
        if (i >= until && i < size) return i;
    }
    return size;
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

std::string_view Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The bytes that may start a blank or a sound reference in a note's text.
constexpr std::array<bool, 256> Marks = [] {
    std::array<bool, 256> marks{};
    for (const unsigned char c : {'[', ' ', '\t', '\n', '\r', '\xC2'}) marks[c] = true;
    return marks;
}();

// The words of notes, one note after another, into its own rows.
class TNoteReader {
public:
    TNoteReader(bool html, const std::set<std::size_t>& skipped) : Html(html), Skipped(skipped) {}

    void operator()(const TNote& note)
    {
        Fields.clear();
        // Made as big as needed first: the views below point into it.
        if (Html && Texts.size() < note.Fields.size()) Texts.resize(note.Fields.size());
        for (std::size_t c = 0; c < note.Fields.size(); ++c) {
            if (Skipped.count(c)) continue;
            if (!Html) {
                Fields.push_back(Trim(note.Fields[c]));
                continue;
            }
            NoteFieldText(note.Fields[c], Reader, Markup, Texts[Fields.size()]);
            Fields.push_back(Texts[Fields.size()]);
        }
        const bool anyTranslation = std::any_of(Fields.begin() + std::min<std::size_t>(1, Fields.size()),
                                                Fields.end(), [](std::string_view f) { return !f.empty(); });
        if (Fields.empty() || Fields[0].empty() || !anyTranslation) {
            ++LeftOut;
            return;
        }
        // Trailing empty fields make no answer boxes.
        std::size_t used = Fields.size();
        while (used > 1 && Fields[used - 1].empty()) --used;
        Translations = std::max(Translations, used - 1);
        Row.Line = note.Line;
        Fields.resize(used);
        Rows.Add(Row, Fields);
    }

    TWordRows Rows;
    std::size_t Translations = 0, LeftOut = 0;

private:
    bool Html;
    const std::set<std::size_t>& Skipped;
    THtmlReader Reader;
    TWordRow Row;
    // The fields' texts, their room kept from one note to the next.
    std::vector<std::string> Texts;
    std::vector<std::string_view> Fields;
    std::string Markup;
};

// A file smaller than this is read in one go; a larger one in parts side
// by side (a million notes take a fraction of the time).
constexpr std::size_t PartedBytes = 4 << 20;
constexpr std::size_t PartCount = 16;

}  // namespace

bool LooksLikeAnkiText(const std::string& bytes)
{
    const std::string_view text = std::string_view(bytes).substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    return text.starts_with("#separator:") || text.starts_with("#html:");
}

std::string NoteFieldText(const std::string& html)
{
    THtmlReader reader;
    return NoteFieldText(html, reader);
}

std::string NoteFieldText(const std::string& html, THtmlReader& reader)
{
    std::string text, plain;
    NoteFieldText(html, reader, text, plain);
    return plain;
}

void NoteFieldText(std::string_view html, THtmlReader& reader, std::string& text, std::string& plain)
{
    reader.Text(html, text);
    // Sound references are no words; a no-break space is a blank in a word
    // table, and white space runs of any kind are one blank.
    plain.clear();
    const auto blank = [&plain] {
        if (!plain.empty() && plain.back() != ' ') plain += ' ';
    };
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '[' && std::string_view(text).substr(i).starts_with("[sound:")) {
            const std::size_t end = text.find(']', i);
            i = end == std::string::npos ? text.size() : end + 1;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank();
            ++i;
        } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            blank();
            i += 2;
        } else {
            // The run up to the next byte that may start a blank or a sound.
            std::size_t end = i + 1;
            while (end < text.size() && !Marks[static_cast<unsigned char>(text[end])]) ++end;
            plain.append(text, i, end - i);
            i = end;
        }
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
}

TWordList AnkiWords(std::string_view bytes, const std::string& path)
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
        const std::string header(bytes.substr(i + 1, end - i - 1));
        const std::size_t colon = header.find(':');
        const std::string key = Lower(Trim(header.substr(0, colon)));
        const std::string value =
            colon == std::string::npos ? "" : std::string(Trim(header.substr(colon + 1)));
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

    TWordList words;
    words.Source = path;
    const auto readNotes = [&](TNoteReader& reader, std::size_t from, unsigned first, std::size_t until) {
        return SplitNotes(bytes, from, first, until, separator, std::ref(reader));
    };
    std::size_t translations = 0, leftOut = 0;
    bool read = false;
    if (bytes.size() - i >= PartedBytes) {
        const std::vector<TTextPart> parts = TextParts(bytes, i, line, PartCount);
        // Made here, one by one: the HTML parser is set up before threads use it.
        std::vector<std::unique_ptr<TNoteReader>> readers;
        for (std::size_t k = 0; k < parts.size(); ++k)
            readers.push_back(std::make_unique<TNoteReader>(html, skipped));
        read = ReadParts(bytes, parts, [&](std::size_t k, const TTextPart& part) {
            return readNotes(*readers[k], part.From, part.Line, part.Until);
        });
        if (read)
            for (const std::unique_ptr<TNoteReader>& reader : readers) {
                words.Rows.Append(std::move(reader->Rows));
                translations = std::max(translations, reader->Translations);
                leftOut += reader->LeftOut;
            }
    }
    if (!read) {
        TNoteReader reader(html, skipped);
        try {
            readNotes(reader, i, line, bytes.size());
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(path + ": " + error.what());
        }
        words.Rows = std::move(reader.Rows);
        translations = reader.Translations;
        leftOut = reader.LeftOut;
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
