#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "matching/compare.h"

// How the answers given so far relate to the current entry's translations,
// and the running counters since the answer rows were built. The drill
// window holds it; the answer boxes judge their text through its lookups.
class TJudging {
public:
    virtual ~TJudging() = default;

    // Clears the counters and sizes the taken marks for a new set of rows.
    void StartRows(unsigned translationCount);
    // A new question: nothing taken, everything right so far.
    void StartQuestion();

    // The form of the table's texts that answers are judged in (its code
    // page's letters, UTF-8, ё as е); it must outlive the judging. Without
    // one, texts are single-byte and compared as they stand.
    void SetTextForm(const TTextForm* form) { Form = form; }

    // The typed text of box k judged by exact, case-sensitive equality: the
    // number (from 1) of the translation it matched, or 0.
    int ExactLookup(const std::string& text, unsigned k);
    // The typed text judged by the lenient comparison against every
    // translation not yet taken whose box is not done: its number, or 0.
    int LenientLookup(const std::string& text);

    std::uint32_t Total = 0;
    std::uint32_t Right = 0;
    int AnswerRight = 1;
    int OrderKept = 1;
    std::vector<int> TranslationTaken;
    int NearlyRight = 0;

protected:
    const TTextForm& JudgedForm() const;

    // The current entry's translations, translation k for box k.
    virtual const std::vector<std::string>& CurrentTranslations() const = 0;
    // Whether box k has been judged in this question.
    virtual bool BoxDone(unsigned k) const = 0;

private:
    const TTextForm* Form = nullptr;
};
