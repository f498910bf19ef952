#include "drill/spokenquestion.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "options/inifile.h"
#include "platform/utf8.h"

namespace {

constexpr const char* Section = "Speech";

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "en-GB" -> "en"; "pt_BR" -> "pt".
std::string Primary(const std::string& language)
{
    return Lower(language.substr(0, language.find_first_of("-_")));
}

bool In(char32_t c, std::u32string_view letters) { return letters.find(c) != std::u32string_view::npos; }

enum class TScript {
    None,
    Latin,
    Cyrillic,
    Greek,
    Armenian,
    Georgian,
    Hebrew,
    Arabic,
    Devanagari,
    Thai,
    Hangul,
    Kana,
    Han
};

TScript ScriptOf(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
        (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x1E00 && c <= 0x1EFF))
        return TScript::Latin;
    if (c >= 0x400 && c <= 0x52F) return TScript::Cyrillic;
    if ((c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF)) return TScript::Greek;
    if (c >= 0x530 && c <= 0x58F) return TScript::Armenian;
    if (c >= 0x10A0 && c <= 0x10FF) return TScript::Georgian;
    if (c >= 0x590 && c <= 0x5FF) return TScript::Hebrew;
    if (c >= 0x600 && c <= 0x6FF) return TScript::Arabic;
    if (c >= 0x900 && c <= 0x97F) return TScript::Devanagari;
    if (c >= 0xE00 && c <= 0xE7F) return TScript::Thai;
    if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF)) return TScript::Hangul;
    if (c >= 0x3040 && c <= 0x30FF) return TScript::Kana;
    if (c >= 0x4E00 && c <= 0x9FFF) return TScript::Han;
    return TScript::None;
}

std::string CyrillicLanguage(const std::u32string& letters)
{
    for (char32_t c : letters) {
        if (In(c, U"іїєґІЇЄҐ")) return "uk";
        if (In(c, U"ўЎ")) return "be";
        if (In(c, U"ђјљњћџЂЈЉЊЋЏ")) return "sr";
        if (In(c, U"ѓќѕЃЌЅ")) return "mk";
        if (In(c, U"әғқңөұүһӘҒҚҢӨҰҮҺ")) return "kk";
    }
    return "ru";
}

std::string LatinLanguage(const std::u32string& letters, unsigned codePage)
{
    // The first letter found that only one of the common languages uses.
    for (char32_t c : letters) {
        if (In(c, U"ąęłńśźżĄĘŁŃŚŹŻ")) return "pl";
        if (In(c, U"řěůŘĚŮ")) return "cs";
        if (In(c, U"őűŐŰ")) return "hu";
        if (In(c, U"ğşıİĞŞ")) return "tr";
        if (In(c, U"ßäÄ")) return "de";
        if (In(c, U"ñÑ¿¡")) return "es";
        if (In(c, U"ãõÃÕ")) return "pt";
        if (In(c, U"çèêëîïôûœÇÈÊËÎÏÔÛŒ")) return "fr";
        if (In(c, U"åÅ")) return "sv";
        if (In(c, U"øæØÆ")) return "da";
    }
    for (char32_t c : letters)
        if (In(c, U"öüÖÜ")) return "de";
    switch (codePage) {
    case 1250: return "pl";
    case 1254: return "tr";
    default: return "en";
    }
}

}  // namespace

TSpeechSettings ReadSpeechSettings(const TIniFile& file)
{
    TSpeechSettings settings;
    settings.Auto = file.Read(Section, "Auto", "0", 8) == "1";
    settings.WordLanguage = file.Read(Section, "Word Language", "", 64);
    settings.TranslationLanguage = file.Read(Section, "Translation Language", "", 64);
    return settings;
}

std::string GuessLanguage(std::string_view utf8, unsigned codePage)
{
    std::map<TScript, std::u32string> byScript;
    for (std::size_t at = 0; at < utf8.size();) {
        const TUtf8Sequence sequence = DecodeUtf8(utf8, at);
        if (sequence.Length == 0) {
            ++at;
            continue;
        }
        at += sequence.Length;
        const TScript script = ScriptOf(sequence.Code);
        if (script != TScript::None) byScript[script] += sequence.Code;
    }
    if (byScript.empty()) return {};
    // The script most letters are written in; a Latin abbreviation in a
    // Russian phrase does not make it English.
    const auto most = std::max_element(byScript.begin(), byScript.end(), [](const auto& a, const auto& b) {
        return a.second.size() < b.second.size();
    });
    switch (most->first) {
    case TScript::Latin: return LatinLanguage(most->second, codePage);
    case TScript::Cyrillic: return CyrillicLanguage(most->second);
    case TScript::Greek: return "el";
    case TScript::Armenian: return "hy";
    case TScript::Georgian: return "ka";
    case TScript::Hebrew: return "he";
    case TScript::Arabic: return "ar";
    case TScript::Devanagari: return "hi";
    case TScript::Thai: return "th";
    case TScript::Hangul: return "ko";
    case TScript::Kana: return "ja";
    case TScript::Han: return byScript.count(TScript::Kana) ? "ja" : "zh";
    case TScript::None: break;
    }
    return {};
}

std::vector<TUtterance> SpokenQuestion(const std::string& word, const std::vector<std::string>& translations,
                                       bool judged, const TSpeechSettings& settings, unsigned codePage)
{
    auto language = [codePage](const std::string& setting, const std::string& text) {
        return setting.empty() ? GuessLanguage(text, codePage) : setting;
    };
    std::vector<TUtterance> spoken;
    if (!word.empty()) spoken.push_back({word, language(settings.WordLanguage, word)});
    if (!judged) return spoken;
    for (const std::string& translation : translations)
        if (!translation.empty())
            spoken.push_back({translation, language(settings.TranslationLanguage, translation)});
    return spoken;
}

std::string VoiceLanguage(const std::vector<std::string>& voiceLanguages, const std::string& wanted)
{
    if (wanted.empty()) return {};
    const std::string want = Lower(wanted);
    std::string normalised = want;
    std::replace(normalised.begin(), normalised.end(), '_', '-');
    for (const std::string& language : voiceLanguages) {
        std::string have = Lower(language);
        std::replace(have.begin(), have.end(), '_', '-');
        if (have == normalised) return language;
    }
    const std::string primary = Primary(want);
    for (const std::string& language : voiceLanguages)
        if (Primary(language) == primary) return language;
    return {};
}
