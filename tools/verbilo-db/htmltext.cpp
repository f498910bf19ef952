#include "tools/verbilo-db/htmltext.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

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

}  // namespace

THtmlReader::THtmlReader() : Parser(htmlNewParserCtxt()) {}

THtmlReader::~THtmlReader()
{
    if (Parser) htmlFreeParserCtxt(static_cast<htmlParserCtxtPtr>(Parser));
}

std::string THtmlReader::Text(std::string_view html)
{
    if (html.find_first_of("<&") == std::string_view::npos) return std::string(html);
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
