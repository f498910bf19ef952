#include "tools/verbilo-db/kvtmlplainxml.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

// Where this reader is unsure it gives up rather than guess: a carriage
// return anywhere (line ends and line numbers both change with it), a
// control character, a name with a colon or beyond ASCII, a character
// reference to a C1 control, a CDATA section, a processing instruction. The
// general reader then reads the file from the start.

#include "platform/utf8.h"

namespace {

constexpr std::size_t Piece = 1 << 20;
// The general reader decodes what it reads in pieces of 8 KiB and says that
// a file is not UTF-8 on reading the piece, before the elements that come
// before it in the piece: this reader checks the encoding further ahead of
// where it reads, so that it never hands on what the general one would not.
constexpr std::size_t CheckedAhead = 32 * 1024;
// Zeros after the bytes read: a look a few bytes ahead never leaves the
// buffer, and finds nothing that could pass for XML.
constexpr std::size_t Tail = 16;

enum TClass : unsigned char { Plain, Less, Ampersand, Bracket, Lead, Bad };

constexpr std::array<unsigned char, 256> Classes = [] {
    std::array<unsigned char, 256> classes{};
    for (unsigned c = 0; c < 256; ++c)
        classes[c] = c == '\t' || c == '\n' || (c >= 0x20 && c < 0x7F) ? Plain
                     : c >= 0xC2 && c <= 0xF4                          ? Lead
                                                                       : Bad;
    classes['<'] = Less;
    classes['&'] = Ampersand;
    classes[']'] = Bracket;
    return classes;
}();

constexpr bool IsNameStart(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

constexpr std::array<bool, 256> NameChars = [] {
    std::array<bool, 256> chars{};
    for (unsigned c = 0; c < 256; ++c)
        chars[c] =
            IsNameStart(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    return chars;
}();
bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The characters XML allows, less those it is wise to leave to the general
// reader (DEL and the C1 controls).
bool Allowed(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code < 0x7F) ||
           (code >= 0xA0 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
           (code >= 0x10000 && code <= 0x10FFFF);
}

// The length of the UTF-8 sequence at `s`, checked: 0 for what is not
// whole, shortest-form UTF-8 of an allowed character. `s` has three
// readable bytes after its first.
std::size_t SequenceLength(const unsigned char* s)
{
    const unsigned char c = s[0], c1 = s[1];
    const auto follows = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    if (c < 0xE0) return follows(c1) && (c != 0xC2 || c1 >= 0xA0) ? 2 : 0;
    const unsigned char c2 = s[2];
    if (c < 0xF0) {
        if (!follows(c1) || !follows(c2)) return 0;
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0)) return 0;  // overlong, surrogate
        if (c == 0xEF && c1 == 0xBF && c2 >= 0xBE) return 0;                  // U+FFFE, U+FFFF
        return 3;
    }
    if (!follows(c1) || !follows(c2) || !follows(s[3])) return 0;
    if ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90)) return 0;
    return 4;
}

// The length of a sequence already checked, by its first byte.
std::size_t CheckedLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

// Where the bytes from `i` on stop being UTF-8 that is checked as well
// formed (ASCII eight bytes at a time); a sequence cut off at `to` is left
// for later, unless it is the end.
std::size_t EncodedTo(const unsigned char* d, std::size_t i, std::size_t to, bool end)
{
    while (i < to) {
        std::uint64_t word;
        if (to - i >= 8 && (std::memcpy(&word, d + i, 8), (word & 0x8080808080808080ULL) == 0)) {
            i += 8;
            continue;
        }
        const unsigned char c = d[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = c >= 0xC2 && c < 0xE0    ? 2
                                   : c >= 0xE0 && c < 0xF0  ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        if (length == 0) throw TUnsupportedXml{};
        if (i + length > to) {
            if (end) throw TUnsupportedXml{};
            break;
        }
        const unsigned char c1 = d[i + 1];
        const bool whole = length == 2 ? (c1 & 0xC0) == 0x80 && (c != 0xC2 || c1 >= 0xA0)  // most of them
                                       : SequenceLength(d + i) == length;
        if (!whole) throw TUnsupportedXml{};
        i += length;
    }
    return i;
}

// The blanks Qt trims from the ends of a text (QChar::isSpace), as UTF-8:
// the length of one that ends at `end` or starts at `start`.
std::size_t SpaceLength(std::string_view s)
{
    if (s.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (s.size() >= 2 && c == 0xC2 && (s[1] == '\x85' || s[1] == '\xA0')) return 2;
    if (s.size() < 3) return 0;
    const unsigned char c1 = static_cast<unsigned char>(s[1]), c2 = static_cast<unsigned char>(s[2]);
    const bool space = (c == 0xE1 && c1 == 0x9A && c2 == 0x80) ||  // U+1680
                       (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) ||
                       (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) ||  // U+205F
                       (c == 0xE3 && c1 == 0x80 && c2 == 0x80);    // U+3000
    return space ? 3 : 0;
}

void TrimBlanks(std::string& text)
{
    // The first and last bytes of the blanks above: most texts have none
    // at either end.
    static constexpr std::array<bool, 256> First = [] {
        std::array<bool, 256> first{};
        for (const unsigned char c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xC2, 0xE1, 0xE2, 0xE3})
            first[c] = true;
        return first;
    }();
    static constexpr std::array<bool, 256> Last = [] {
        std::array<bool, 256> last{};
        for (const unsigned char c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0xA8, 0xA9, 0xAF, 0x9F})
            last[c] = true;
        for (unsigned c = 0x80; c <= 0x8A; ++c) last[c] = true;
        return last;
    }();
    if (text.empty() ||
        (!First[static_cast<unsigned char>(text.front())] && !Last[static_cast<unsigned char>(text.back())]))
        return;
    std::size_t first = 0, last = text.size();
    for (std::size_t n; (n = SpaceLength(std::string_view(text).substr(first, 3))) > 0;) first += n;
    while (last > first) {
        std::size_t n = 0;
        for (std::size_t k = 1; k <= 3 && k <= last - first && n == 0; ++k)
            if (SpaceLength(std::string_view(text).substr(last - k, k)) == k) n = k;
        if (n == 0) break;
        last -= n;
    }
    text.erase(last);
    text.erase(0, first);
}

// The line breaks in [from, to), eight bytes at a time.
std::size_t LineBreaks(const char* from, const char* to)
{
    std::size_t count = 0;
    constexpr std::uint64_t Low = 0x7F7F7F7F7F7F7F7FULL, Breaks = 0x0A0A0A0A0A0A0A0AULL;
    for (; to - from >= 8; from += 8) {
        std::uint64_t word;
        std::memcpy(&word, from, 8);
        const std::uint64_t x = word ^ Breaks;                           // a zero byte for each line break
        const std::uint64_t zero = ~(((x & Low) + Low) | x | Low) >> 7;  // 1 in each such byte
        count += static_cast<std::size_t>((zero * 0x0101010101010101ULL) >> 56);
    }
    for (; from < to; ++from) count += *from == '\n';
    return count;
}

// What the general reader does with an element's text: line breaks and
// tabs become blanks, the ends are trimmed.
void MakePlain(std::string& text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    TrimBlanks(text);
}

}  // namespace

TPlainXmlReader::TPlainXmlReader(const std::string& path) : Buffer(Piece + Tail, '\0')
{
    File = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (File < 0) throw TUnsupportedXml{};
    // What the general reader may have to read again from the start: a
    // file, not a pipe.
    struct stat status {};
    if (::fstat(File, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(File);
        throw TUnsupportedXml{};
    }
}

TPlainXmlReader::~TPlainXmlReader() { ::close(File); }

// Reads on, giving up what lies before `keep`; false at the end of the file.
bool TPlainXmlReader::Refill(std::size_t keep)
{
    if (AtEnd) return false;
    if (Counted < keep) {
        Lines += static_cast<unsigned>(LineBreaks(Buffer.data() + Counted, Buffer.data() + keep));
        Counted = keep;
    }
    std::memmove(Buffer.data(), Buffer.data() + keep, Len - keep);
    Len -= keep;
    Pos -= keep;
    Counted -= keep;
    Encoded = Encoded > keep ? Encoded - keep : 0;
    if (Buffer.size() - Tail - Len < Piece / 2) Buffer.resize(Len + Piece + Tail);
    ssize_t n;
    do n = ::read(File, Buffer.data() + Len, Buffer.size() - Tail - Len);
    while (n < 0 && errno == EINTR);
    if (n < 0) throw TUnsupportedXml{};
    if (n == 0) AtEnd = true;
    Len += static_cast<std::size_t>(n);
    std::fill(Buffer.begin() + Len, Buffer.begin() + Len + Tail, '\0');
    Encoded = EncodedTo(reinterpret_cast<const unsigned char*>(Buffer.data()), Encoded, Len, AtEnd);
    return n > 0;
}

// Enough read and checked ahead of Pos (see CheckedAhead).
void TPlainXmlReader::KeepAhead()
{
    while (Len - Pos < CheckedAhead && Refill(Pos)) {}
}

// At least `count` bytes from Pos on, unless the file ends before.
void TPlainXmlReader::Ahead(std::size_t count)
{
    while (Pos + count > Len && Refill(Pos)) {}
}

// Where `pattern` starts, from Pos + `offset` on, as an offset from Pos.
std::size_t TPlainXmlReader::Seek(std::string_view pattern, std::size_t offset)
{
    for (;;) {
        const std::size_t found = std::string_view(Buffer.data(), Len).find(pattern, Pos + offset);
        if (found != std::string_view::npos) return found - Pos;
        offset = std::max(offset, Len - Pos >= pattern.size() ? Len - Pos - pattern.size() + 1 : 0);
        if (!Refill(Pos)) throw TUnsupportedXml{};
    }
}

// The text from Pos to the next markup (or the end of the file), checked,
// and added to `out` with its references replaced when there is one.
void TPlainXmlReader::Characters(std::string* out)
{
    std::size_t i = Pos, run = Pos;
    const auto flush = [&] {
        if (out) out->append(Buffer.data() + run, i - run);
        run = i;
    };
    const auto ahead = [&](std::size_t count) {
        if (i + count <= Len || AtEnd) return;
        flush();
        Pos = i;
        Ahead(count);
        i = run = Pos;
    };
    for (;;) {
        const unsigned char* d = reinterpret_cast<const unsigned char*>(Buffer.data());
        while (Classes[d[i]] == Plain) ++i;
        switch (Classes[d[i]]) {
        case Less:
            flush();
            Pos = i;
            return;
        case Ampersand:
            ahead(12);
            flush();
            i = run = Reference(i, out);
            break;
        case Bracket:
            ahead(3);
            d = reinterpret_cast<const unsigned char*>(Buffer.data());
            if (d[i + 1] == ']' && d[i + 2] == '>') throw TUnsupportedXml{};
            ++i;
            break;
        case Lead: {
            if (i < Encoded) {
                i += CheckedLength(d[i]);
                break;
            }
            ahead(4);
            const std::size_t n = SequenceLength(reinterpret_cast<const unsigned char*>(Buffer.data()) + i);
            if (n == 0) throw TUnsupportedXml{};
            i += n;
            break;
        }
        default:
            if (i < Len) throw TUnsupportedXml{};
            flush();
            Pos = i;
            if (!Refill(Pos)) return;
            i = run = Pos;
        }
    }
}

// The entity or character reference at `i`, checked, its character added to
// `out`; where it ends.
std::size_t TPlainXmlReader::Reference(std::size_t i, std::string* out) const
{
    const char* d = Buffer.data();
    if (d[i + 1] == '#') {
        const bool hex = d[i + 2] == 'x';
        std::size_t j = i + (hex ? 3 : 2), digits = 0;
        unsigned long code = 0;
        for (;; ++j, ++digits) {
            const char c = d[j];
            int value = c >= '0' && c <= '9' ? c - '0' : -1;
            if (hex && value < 0)
                value = c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (value < 0) break;
            if (digits == 8) throw TUnsupportedXml{};
            code = code * (hex ? 16 : 10) + static_cast<unsigned long>(value);
        }
        if (digits == 0 || d[j] != ';' || !Allowed(code)) throw TUnsupportedXml{};
        if (out) AppendUtf8(*out, static_cast<char32_t>(code));
        return j + 1;
    }
    static constexpr std::pair<std::string_view, char> Entities[] = {
        {"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    const std::string_view rest(d + i + 1, 5);
    for (const auto& [name, c] : Entities)
        if (rest.starts_with(name)) {
            if (out) *out += c;
            return i + 1 + name.size();
        }
    throw TUnsupportedXml{};
}

// Checks the characters of an attribute's value or of a comment; whether
// it holds no reference, tab or line break.
bool TPlainXmlReader::Validate(std::size_t from, std::size_t to, bool attribute) const
{
    const unsigned char* d = reinterpret_cast<const unsigned char*>(Buffer.data());
    bool plain = true;
    for (std::size_t i = from; i < to;) {
        switch (Classes[d[i]]) {
        case Plain:
            plain = plain && d[i] != '\t' && d[i] != '\n';
            ++i;
            break;
        case Bracket: ++i; break;
        case Less:
            if (attribute) throw TUnsupportedXml{};
            ++i;
            break;
        case Ampersand:
            i = attribute ? Reference(i, nullptr) : i + 1;
            plain = false;
            break;
        case Lead: {
            const std::size_t n = SequenceLength(d + i);
            if (n == 0 || i + n > to) throw TUnsupportedXml{};
            i += n;
            break;
        }
        default: throw TUnsupportedXml{};
        }
    }
    return plain;
}

// Where the name at `i` ends; 0 when the bytes read so far end in it.
std::size_t TPlainXmlReader::NameEnd(std::size_t i) const
{
    const unsigned char* d = reinterpret_cast<const unsigned char*>(Buffer.data());
    if (!IsNameStart(d[i])) return Unfinished(i) ? 0 : 0;
    while (NameChars[d[++i]]) {}
    if (i >= Len) return Unfinished(i) ? 0 : 0;
    if (d[i] == ':' || d[i] >= 0x80) throw TUnsupportedXml{};
    return i;
}

// False where `i` lies past the bytes read and more are to come: what
// breaks off there is to be read again with more of the file. Else what
// is there is no plain XML.
bool TPlainXmlReader::Unfinished(std::size_t i) const
{
    if (i >= Len && !AtEnd) return false;
    throw TUnsupportedXml{};
}

// Where the tag that starts at Pos ends (its '>'), with all of it read.
std::size_t TPlainXmlReader::TagEnd()
{
    std::size_t j = Pos + 1;
    char quote = 0;
    for (;;) {
        if (j >= Len) {
            const std::size_t offset = j - Pos;
            if (!Refill(Pos)) throw TUnsupportedXml{};
            j = Pos + offset;
            continue;
        }
        const char c = Buffer[j];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return j;
        }
        ++j;
    }
}

// <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two
// optional: the declaration of a UTF-8 file.
void TPlainXmlReader::Declaration()
{
    const std::size_t end = Pos + Seek("?>", 5);
    std::size_t j = Pos + 5;
    const char* d = Buffer.data();
    const auto pseudo = [&](std::string_view name, std::string_view& value) {
        std::size_t k = j;
        if (!IsSpace(d[k])) return false;
        while (IsSpace(d[k])) ++k;
        if (std::string_view(d + k, end - k).substr(0, name.size()) != name) return false;
        k += name.size();
        while (IsSpace(d[k])) ++k;
        if (d[k] != '=') return false;
        ++k;
        while (IsSpace(d[k])) ++k;
        const char quote = d[k];
        if (quote != '"' && quote != '\'') return false;
        const std::size_t close = std::string_view(d, end).find(quote, k + 1);
        if (close == std::string_view::npos) return false;
        value = std::string_view(d + k + 1, close - k - 1);
        j = close + 1;
        return true;
    };
    std::string_view version, encoding, standalone;
    if (!pseudo("version", version) || version != "1.0") throw TUnsupportedXml{};
    if (pseudo("encoding", encoding)) {
        std::string lower(encoding);
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (lower != "utf-8") throw TUnsupportedXml{};
    }
    if (pseudo("standalone", standalone) && standalone != "yes" && standalone != "no")
        throw TUnsupportedXml{};
    while (IsSpace(d[j])) ++j;
    if (j != end) throw TUnsupportedXml{};
    Pos = end + 2;
}

// <!DOCTYPE name>, <!DOCTYPE name SYSTEM "uri"> or <!DOCTYPE name PUBLIC
// "id" "uri">: nothing it declares is read (an internal subset is left to
// the general reader, and so is a URI of more than letters, digits and
// "-._:/": Qt refuses some characters XML allows there).
void TPlainXmlReader::Doctype()
{
    const std::size_t end = TagEnd();
    const char* d = Buffer.data();
    std::size_t j = Pos + 9;
    const auto space = [&] {
        if (!IsSpace(d[j])) return false;
        while (IsSpace(d[j])) ++j;
        return true;
    };
    const auto literal = [&](bool publicId) {
        const char quote = d[j];
        if (quote != '"' && quote != '\'') throw TUnsupportedXml{};
        for (++j; d[j] != quote; ++j) {
            const char c = d[j];
            const bool ok = publicId ? (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                           (c >= '0' && c <= '9') ||
                                           (c != '\0' && std::strchr(" -'()+,./:=?;!*#@$_%", c))
                                     : (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                           (c >= '0' && c <= '9') || (c != '\0' && std::strchr("-._:/", c));
            if (!ok || j >= end) throw TUnsupportedXml{};
        }
        ++j;
    };
    if (!space()) throw TUnsupportedXml{};
    j = NameEnd(j);
    if (j == 0 || j > end) throw TUnsupportedXml{};
    if (space()) {
        const std::string_view keyword(d + j, 6);
        if (keyword == "SYSTEM" || keyword == "PUBLIC") {
            j += 6;
            if (!space()) throw TUnsupportedXml{};
            if (keyword == "PUBLIC") {
                literal(true);
                if (!space()) throw TUnsupportedXml{};
            }
            literal(false);
            space();
        }
    }
    if (j != end) throw TUnsupportedXml{};
    Pos = end + 1;
}

// What comes before the root element: the declaration, comments, a DOCTYPE
// and blanks. Leaves Pos at the root's start tag.
void TPlainXmlReader::Prolog()
{
    Ahead(16);
    if (std::string_view(Buffer.data(), Len).starts_with("\xEF\xBB\xBF")) Pos = 3;
    if (std::string_view(Buffer.data() + Pos, Len - Pos).starts_with("<?xml") && IsSpace(Buffer[Pos + 5]))
        Declaration();
    bool doctype = false;
    for (;;) {
        for (;;) {
            Ahead(1);
            if (Pos >= Len || !IsSpace(Buffer[Pos])) break;
            ++Pos;
        }
        Ahead(16);
        const std::string_view at(Buffer.data() + Pos, Len - Pos);
        if (at.starts_with("<!--")) {
            Comment();
        } else if (at.starts_with("<!DOCTYPE") && !doctype) {
            Doctype();
            doctype = true;
        } else if (at.size() >= 2 && at[0] == '<' && IsNameStart(static_cast<unsigned char>(at[1]))) {
            return;
        } else {
            throw TUnsupportedXml{};
        }
    }
}

void TPlainXmlReader::Comment()
{
    const std::size_t dashes = Seek("--", 4);
    Ahead(dashes + 3);
    if (Buffer[Pos + dashes + 2] != '>') throw TUnsupportedXml{};
    Validate(Pos + 4, Pos + dashes, false);
    Pos += dashes + 3;
}

// The start tag at Pos, read whole; false when the bytes read so far end
// inside it.
bool TPlainXmlReader::StartTag()
{
    const unsigned char* d = reinterpret_cast<const unsigned char*>(Buffer.data());
    std::size_t j = NameEnd(Pos + 1);
    if (j == 0) return false;
    Name = std::string_view(Buffer.data() + Pos + 1, j - Pos - 1);
    TagAttributes.clear();
    bool empty = false;
    for (;;) {
        bool space = false;
        while (IsSpace(d[j])) {
            ++j;
            space = true;
        }
        if (d[j] == '>') break;
        if (d[j] == '/') {
            if (d[j + 1] != '>') return Unfinished(j + 1);
            empty = true;
            ++j;
            break;
        }
        if (!space) return Unfinished(j);
        const std::size_t nameStart = j;
        j = NameEnd(j);
        if (j == 0) return false;
        const std::string_view name(Buffer.data() + nameStart, j - nameStart);
        // A namespace declaration is no attribute to the general reader.
        if (name == "xmlns") throw TUnsupportedXml{};
        for (const TAttribute& attribute : TagAttributes)
            if (attribute.Name == name) throw TUnsupportedXml{};
        while (IsSpace(d[j])) ++j;
        if (d[j] != '=') return Unfinished(j);
        ++j;
        while (IsSpace(d[j])) ++j;
        const unsigned char quote = d[j];
        if (quote != '"' && quote != '\'') return Unfinished(j);
        ++j;
        const void* close = std::memchr(d + j, quote, Len - j);
        if (!close) return Unfinished(Len);
        const std::size_t end = static_cast<std::size_t>(static_cast<const unsigned char*>(close) - d);
        const bool plain = Validate(j, end, true);
        TagAttributes.push_back({name, std::string_view(Buffer.data() + j, end - j), plain});
        j = end + 1;
    }
    PendingEnd = empty;
    OpenNames.append(Name);
    OpenEnds.push_back(static_cast<std::uint32_t>(OpenNames.size()));
    Pos = j + 1;
    return true;
}

// The end tag at Pos, read whole; false when the bytes read so far end
// inside it.
bool TPlainXmlReader::EndTag()
{
    const unsigned char* d = reinterpret_cast<const unsigned char*>(Buffer.data());
    std::size_t j = NameEnd(Pos + 2);
    if (j == 0) return false;
    const std::size_t length = j - Pos - 2;
    while (IsSpace(d[j])) ++j;
    if (d[j] != '>') return Unfinished(j);
    if (OpenEnds.empty()) throw TUnsupportedXml{};
    const std::size_t start = OpenEnds.size() > 1 ? OpenEnds[OpenEnds.size() - 2] : 0;
    if (OpenEnds.back() - start != length) throw TUnsupportedXml{};
    for (std::size_t k = 0; k < length; ++k)
        if (OpenNames[start + k] != static_cast<char>(d[Pos + 2 + k])) throw TUnsupportedXml{};
    Close();
    Pos = j + 1;
    return true;
}

// The current element ends.
void TPlainXmlReader::Close()
{
    OpenEnds.pop_back();
    OpenNames.resize(OpenEnds.empty() ? 0 : OpenEnds.back());
}

// The markup at Pos ('<').
TPlainXmlReader::TMarkup TPlainXmlReader::Markup()
{
    if (Len - Pos < CheckedAhead) KeepAhead();
    const char next = Buffer[Pos + 1];
    TMarkup markup = TMarkup::Start;
    if (next == '/') {
        while (!EndTag())
            if (!Refill(Pos)) throw TUnsupportedXml{};
        markup = TMarkup::End;
    } else if (next == '!' && Buffer[Pos + 2] == '-' && Buffer[Pos + 3] == '-') {
        Comment();
        markup = TMarkup::Comment;
    } else if (next == '!' || next == '?') {
        throw TUnsupportedXml{};
    } else {
        while (!StartTag())
            if (!Refill(Pos)) throw TUnsupportedXml{};
    }
    // Every call ends after some markup: what it hands on is checked ahead
    // (the names and attributes of a tag are where it was read, so a tag too
    // long to leave enough is left to the general reader).
    if (Len - Pos < CheckedAhead / 2 && !AtEnd) throw TUnsupportedXml{};
    return markup;
}

bool TPlainXmlReader::Next()
{
    if (!Started) {
        Started = true;
        KeepAhead();
        Prolog();
        KeepAhead();
        while (!StartTag())
            if (!Refill(Pos)) throw TUnsupportedXml{};
        return true;
    }
    if (PendingEnd) {
        PendingEnd = false;
        Close();
        return false;
    }
    if (OpenEnds.empty()) throw TUnsupportedXml{};
    for (;;) {
        // Most often a line break and the next line's indentation.
        std::size_t i = Pos;
        if (Buffer[i] == '\n')
            while (Buffer[++i] == ' ') {}
        if (Buffer[i] == '<')
            Pos = i;
        else
            Characters(nullptr);
        if (Pos >= Len) throw TUnsupportedXml{};  // the file ends inside an element
        switch (Markup()) {
        case TMarkup::Start: return true;
        case TMarkup::End: return false;
        case TMarkup::Comment: break;
        }
    }
}

void TPlainXmlReader::Skip() { ToElementEnd(nullptr); }

// The text of the element, that of its child elements left out.
void TPlainXmlReader::Text(std::string& text)
{
    text.clear();
    ToElementEnd(&text);
    MakePlain(text);
}

void TPlainXmlReader::ToElementEnd(std::string* text)
{
    if (PendingEnd) {
        PendingEnd = false;
        Close();
        return;
    }
    const std::size_t depth = OpenEnds.size();
    while (OpenEnds.size() >= depth) {
        Characters(OpenEnds.size() == depth ? text : nullptr);
        if (Pos >= Len) throw TUnsupportedXml{};
        if (Markup() == TMarkup::Start && PendingEnd) {
            PendingEnd = false;
            Close();
        }
    }
}

void TPlainXmlReader::Value(const TAttribute& attribute, std::string& value) const
{
    if (attribute.Plain) {
        value.assign(attribute.Raw);
        return;
    }
    value.clear();
    const std::size_t from = static_cast<std::size_t>(attribute.Raw.data() - Buffer.data());
    const std::size_t to = from + attribute.Raw.size();
    for (std::size_t i = from; i < to;) {
        const char c = Buffer[i];
        if (c == '&') {
            i = Reference(i, &value);
        } else {
            value += c == '\t' || c == '\n' ? ' ' : c;
            ++i;
        }
    }
}

void TPlainXmlReader::Trim(std::string& value) { TrimBlanks(value); }

unsigned TPlainXmlReader::ToNumber(const std::string& text) const
{
    if (text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw TUnsupportedXml{};
    unsigned value = 0;
    for (const char c : text) value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

unsigned TPlainXmlReader::Line()
{
    Lines += static_cast<unsigned>(LineBreaks(Buffer.data() + Counted, Buffer.data() + Pos));
    Counted = Pos;
    return Lines + 1;
}
