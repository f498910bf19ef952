#include "tools/verbilo-db/htmltext.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/utf8.h"
#include "tools/verbilo-db/htmlentities.h"

namespace {

// The longest name of a character reference, "CounterClockwiseContourIntegral;".
constexpr std::size_t LongestName = 32;

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

const THtmlEntity* FindEntity(std::string_view name)
{
    const auto less = [](const THtmlEntity& entity, std::string_view n) {
        return std::string_view(entity.Name) < n;
    };
    const auto found = std::lower_bound(std::begin(HtmlEntities), std::end(HtmlEntities), name, less);
    return found != std::end(HtmlEntities) && found->Name == name ? found : nullptr;
}

void AppendReference(std::string& out, char32_t code)
{
    out += "&#" + std::to_string(static_cast<unsigned long>(code)) + ";";
}

// Elements whose content is no text of the note.
bool IsHidden(const char* name)
{
    // Most elements (b, i, span, div, br) are told apart by their first letter.
    if (name[0] != 's' && name[0] != 'h' && name[0] != 't' && name[0] != 'n') return false;
    for (const char* hidden : {"style", "script", "head", "title", "template", "noscript"})
        if (std::strcmp(name, hidden) == 0) return true;
    return false;
}

// Elements after which the text goes on on a new line.
bool IsBreaking(const char* name)
{
    for (const char* breaking :
         {"br", "div", "p",       "li",      "ul",     "ol",     "tr",      "td",         "th",     "h1",
          "h2", "h3",  "h4",      "h5",      "h6",     "hr",     "table",   "blockquote", "dd",     "dt",
          "dl", "pre", "section", "article", "header", "footer", "caption", "figure",     "address"})
        if (std::strcmp(name, breaking) == 0) return true;
    return false;
}

void Collect(const xmlNode* node, std::string& out)
{
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content) out += reinterpret_cast<const char*>(node->content);
        } else if (node->type == XML_ELEMENT_NODE) {
            const char* name = reinterpret_cast<const char*>(node->name);
            if (IsHidden(name)) continue;
            const bool breaking = IsBreaking(name);
            if (breaking) out += ' ';
            Collect(node->children, out);
            if (breaking) out += ' ';
        }
    }
}

struct TFreeDocument {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// Named character references turned into numeric ones, which any HTML
// parser decodes; everything else as it is. Each '&' looks at most at the
// 32 characters of the longest name after it.
std::string NumericReferences(std::string_view html)
{
    std::string out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        const std::size_t amp = html.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(html.substr(i));
            break;
        }
        out.append(html.substr(i, amp - i));
        i = amp + 1;
        std::size_t end = i;
        while (end < html.size() && end - i < LongestName && IsNameCharacter(html[end])) ++end;
        if (end == i) {
            out += '&';
            continue;
        }
        // With its semicolon: the whole name. Without: the longest legacy
        // name it starts with ("&copy2024" is "©2024").
        const THtmlEntity* entity = nullptr;
        std::size_t used = 0;
        if (end < html.size() && html[end] == ';') {
            entity = FindEntity(html.substr(i, end - i + 1));
            used = end - i + 1;
        }
        for (std::size_t length = end - i; !entity && length > 0; --length)
            if ((entity = FindEntity(html.substr(i, length)))) used = length;
        if (!entity) {
            out += '&';
            continue;
        }
        AppendReference(out, entity->First);
        if (entity->Second) AppendReference(out, entity->Second);
        i += used;
    }
    return out;
}

// Inline elements whose content the parser keeps as it stands, blanks
// included, wherever they are nested.
constexpr std::string_view QuickInline[] = {"b",    "i",     "u",   "s",  "em",     "strong", "span",
                                            "font", "small", "big", "tt", "strike", "code",   "cite"};

bool IsQuickInline(std::string_view name)
{
    return std::find(std::begin(QuickInline), std::end(QuickInline), name) != std::end(QuickInline);
}

bool IsTagNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsTagBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text of `html` as Collect gives it from the parser's tree, for the
// markup THtmlReader describes; false, with `out` undefined, for anything
// else.
bool QuickText(std::string_view html, std::string& out)
{
    out.clear();
    std::vector<std::string> open;  // the elements open, innermost last
    std::string name;
    const std::size_t size = html.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = static_cast<unsigned char>(html[i]);
        if (c >= 0x80) {
            TUtf8Sequence sequence{0, 0};
            if (const unsigned char next = i + 1 < size ? static_cast<unsigned char>(html[i + 1]) : 0;
                c >= 0xC2 && c <= 0xDF && (next & 0xC0) == 0x80)
                sequence.Length = 2;
            else
                sequence = DecodeUtf8(html, i);
            // Broken UTF-8 makes the parser read the whole fragment in
            // another encoding; U+FFFE and U+FFFF are no characters to it.
            if (sequence.Length == 0 || sequence.Code == 0xFFFE || sequence.Code == 0xFFFF) return false;
            out.append(html.substr(i, sequence.Length));
            i += sequence.Length;
        } else if (c == '&') {
            // Named references only, by the rules of NumericReferences.
            const std::size_t from = i + 1;
            std::size_t end = from;
            while (end < size && end - from < LongestName && IsNameCharacter(html[end])) ++end;
            if (end == from) return false;
            const THtmlEntity* entity = nullptr;
            std::size_t used = 0;
            if (end < size && html[end] == ';') {
                entity = FindEntity(html.substr(from, end - from + 1));
                used = end - from + 1;
            }
            for (std::size_t length = end - from; !entity && length > 0; --length)
                if ((entity = FindEntity(html.substr(from, length)))) used = length;
            if (!entity) return false;
            AppendUtf8(out, entity->First);
            if (entity->Second) AppendUtf8(out, entity->Second);
            i = from + used;
        } else if (c == '<') {
            std::size_t at = i + 1;
            const bool closing = at < size && html[at] == '/';
            if (closing) ++at;
            if (at >= size || !IsTagNameStart(html[at])) return false;
            name.clear();
            for (; at < size && (IsTagNameStart(html[at]) || (html[at] >= '0' && html[at] <= '9')); ++at)
                name += static_cast<char>(html[at] | 0x20);
            while (at < size && IsTagBlank(html[at])) ++at;
            const bool empty = !closing && at + 1 < size && html[at] == '/' && html[at + 1] == '>';
            if (empty) ++at;
            // No attributes: a tag is its name and the closing '>'.
            if (at >= size || html[at] != '>') return false;
            i = at + 1;
            if (name == "br") {
                if (closing) return false;
                out += "  ";
            } else if (const bool block = name == "div"; block || IsQuickInline(name)) {
                // A block inside an inline element is one the parser may
                // close early; an end tag must close the innermost element.
                if (block && !closing && std::any_of(open.begin(), open.end(), IsQuickInline)) return false;
                if (closing && (open.empty() || open.back() != name)) return false;
                if (closing)
                    open.pop_back();
                else if (!empty)
                    open.push_back(name);
                if (block) out += empty ? "  " : " ";
            } else {
                return false;
            }
        } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            return false;
        } else if (c == 0x7F) {
            return false;
        } else {
            // The plain run up to the next byte that means something.
            std::size_t end = i + 1;
            while (end < size && html[end] >= 0x20 && html[end] != '&' && html[end] != '<' &&
                   html[end] != 0x7F)
                ++end;
            out.append(html.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

}  // namespace

THtmlReader::THtmlReader(bool quick) : Parser((xmlInitParser(), htmlNewParserCtxt())), Quick(quick) {}

THtmlReader::~THtmlReader()
{
    if (Parser) htmlFreeParserCtxt(static_cast<htmlParserCtxtPtr>(Parser));
}

std::string THtmlReader::Text(std::string_view html)
{
    std::string text;
    Text(html, text);
    return text;
}

void THtmlReader::Text(std::string_view html, std::string& text)
{
    if (!Quick || !QuickText(html, text)) text = Parsed(html);
}

std::string THtmlReader::Parsed(std::string_view html)
{
    if (!Parser || html.size() > INT_MAX / 2) return {};
    const std::string prepared = NumericReferences(html);
    const std::unique_ptr<xmlDoc, TFreeDocument> document(htmlCtxtReadMemory(
        static_cast<htmlParserCtxtPtr>(Parser), prepared.data(), static_cast<int>(prepared.size()), nullptr,
        "UTF-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_NODEFDTD));
    if (!document) return {};
    std::string text;
    Collect(xmlDocGetRootElement(document.get()), text);
    return text;
}
