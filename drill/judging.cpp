#include "drill/judging.h"

#include <algorithm>

#include "matching/compare.h"

void TJudging::StartRows(unsigned translationCount)
{
    Total = 0;
    Right = 0;
    TranslationTaken.assign(translationCount, 0);
}

void TJudging::StartQuestion()
{
    std::fill(TranslationTaken.begin(), TranslationTaken.end(), 0);
    AnswerRight = 1;
    OrderKept = 1;
}

const TTextForm& TJudging::JudgedForm() const
{
    static const TTextForm bytes;
    return Form ? *Form : bytes;
}

int TJudging::ExactLookup(const std::string& text, unsigned k)
{
    // An empty box is no answer, even for an empty translation.
    if (text.empty()) return 0;
    const std::vector<std::string>& translations = CurrentTranslations();
    const auto count = static_cast<unsigned>(std::min(translations.size(), TranslationTaken.size()));
    const TTextForm& form = JudgedForm();
    const auto same = [&](const std::string& translation) {
        return SameText(text.c_str(), translation.c_str(), form) == 1;
    };
    if (k < count && !TranslationTaken[k] && same(translations[k])) {
        TranslationTaken[k] = 1;
        return static_cast<int>(k) + 1;
    }
    for (unsigned i = 0; i < count; ++i) {
        if (!TranslationTaken[i] && same(translations[i])) {
            OrderKept = 0;
            TranslationTaken[i] = 1;
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int TJudging::LenientLookup(const std::string& text)
{
    if (text.empty()) return 0;
    const std::vector<std::string>& translations = CurrentTranslations();
    const auto count = static_cast<unsigned>(std::min(translations.size(), TranslationTaken.size()));
    const TTextForm& form = JudgedForm();
    for (unsigned i = 0; i < count; ++i) {
        if (!TranslationTaken[i] && !BoxDone(i) &&
            Compare(text.c_str(), translations[i].c_str(), PhrasesMode, form) == 1) {
            NearlyRight = 1;
            TranslationTaken[i] = 1;
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}
