#include "drill/drill.h"

#include <algorithm>

namespace {

const std::string NoText;

const std::string& TextOf(const std::vector<std::string>& typed, unsigned k)
{
    return k < typed.size() ? typed[k] : NoText;
}

// A stored translation never ends in a space (its field is padded with
// them), so spaces typed after the answer cannot be part of it: they would
// make a right answer only nearly right, with nothing to be seen to correct.
std::string Answer(const std::string& typed)
{
    const std::size_t end = typed.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : typed.substr(0, end + 1);
}

}  // namespace

void TDrill::StartRows(unsigned rowCount)
{
    TJudging::StartRows(rowCount);
    Current.clear();
    Rows.assign(rowCount, TBoxState{});
    Open = false;
}

void TDrill::StartQuestion(std::vector<std::string> translations)
{
    Current = std::move(translations);
    if (TranslationTaken.size() < Current.size()) TranslationTaken.resize(Current.size(), 0);
    Rows.assign(Current.size(), TBoxState{});
    for (std::size_t k = 0; k < Current.size(); ++k) Rows[k].Active = !Current[k].empty();
    TJudging::StartQuestion();
    NearlyRight = 0;
    Open = true;
}

unsigned TDrill::Rate() const
{
    return Total == 0 ? 0 : static_cast<unsigned>((Right * 200ull + Total) / (2ull * Total));
}

void TDrill::CheckExact(unsigned k, const std::string& typed)
{
    TBoxState& box = Rows[k];
    if (!box.Active || box.Done) return;
    box.Matched = ExactLookup(Answer(typed), k);
}

bool TDrill::CheckFuzzy(unsigned k, const std::string& typed)
{
    TBoxState& box = Rows[k];
    if (!box.Active || box.Done || box.Matched != 0) return false;
    const int nearlyRightBefore = NearlyRight;
    box.Matched = LenientLookup(Answer(typed));
    // Only the first lenient match of a check takes the focus, so that the
    // learner corrects the boxes from the top.
    return box.Matched > 0 && !nearlyRightBefore;
}

void TDrill::Reveal(unsigned k, TVerdict& verdict)
{
    TBoxState& box = Rows[k];
    if (!box.Active || box.Done) return;
    ++Total;
    if (k < TranslationTaken.size() && TranslationTaken[k]) {
        box.Look = TBoxLook::Right;
        ++Right;
    } else {
        box.Look = TBoxLook::Wrong;
        AnswerRight = 0;
        OrderKept = 0;
    }
    verdict.Revealed.push_back(k);
}

TVerdict TDrill::Judged(TVerdict verdict)
{
    verdict.Kind = TVerdict::TKind::Judged;
    Open = false;
    return verdict;
}

TVerdict TDrill::Ready(const std::vector<std::string>& typed, TDrillRules rules)
{
    TVerdict verdict;
    if (!Open) return verdict;
    const auto rows = static_cast<unsigned>(Rows.size());
    NearlyRight = 0;
    for (unsigned k = 0; k < rows; ++k) CheckExact(k, TextOf(typed, k));
    if (rules.TestInterlace)
        for (unsigned k = 0; k < rows; ++k)
            if (CheckFuzzy(k, TextOf(typed, k))) verdict.Focus = static_cast<int>(k);
    if (NearlyRight) {
        // A nearly right answer is a hint, never a verdict: the question
        // stays open and every open row's translation is free again.
        OrderKept = 1;
        for (unsigned k = 0; k < rows && k < TranslationTaken.size(); ++k)
            if (!Rows[k].Done) TranslationTaken[k] = 0;
        verdict.Kind = TVerdict::TKind::NearlyRight;
        return verdict;
    }
    if (!OrderKept && rules.TestAnswersOrder) AnswerRight = 0;
    for (unsigned k = 0; k < rows; ++k) Reveal(k, verdict);
    return Judged(std::move(verdict));
}

TVerdict TDrill::Refuse()
{
    TVerdict verdict;
    if (!Open) return verdict;
    for (unsigned k = 0; k < Rows.size(); ++k) {
        TBoxState& box = Rows[k];
        if (!box.Active || box.Done) continue;
        box.Look = TBoxLook::Wrong;
        ++Total;
        verdict.Revealed.push_back(k);
    }
    OrderKept = 0;
    // A refused question is written back as wrong, and the status says so.
    AnswerRight = 0;
    return Judged(std::move(verdict));
}

TVerdict TDrill::CheckRow(unsigned r, const std::string& typed, TDrillRules rules)
{
    TVerdict verdict;
    const auto rows = static_cast<unsigned>(Rows.size());
    if (!Open || r >= rows || Rows[r].Done || !Rows[r].Active) return verdict;

    NearlyRight = 0;
    CheckExact(r, typed);
    if (rules.TestInterlace && CheckFuzzy(r, typed)) verdict.Focus = static_cast<int>(r);
    if (NearlyRight) {
        const int m = Rows[r].Matched;
        if (m > 0 && static_cast<unsigned>(m) <= TranslationTaken.size())
            TranslationTaken[static_cast<unsigned>(m) - 1] = 0;
        verdict.Kind = TVerdict::TKind::NearlyRight;
        return verdict;
    }
    const int m = Rows[r].Matched;
    if (m != 0 && static_cast<unsigned>(m) != r + 1) {
        // The answer belongs to another row: that row is judged, this box
        // keeps its text and stays open.
        verdict.ListCleared = static_cast<int>(r);
        r = static_cast<unsigned>(m) - 1;
    }
    if (!OrderKept && rules.TestAnswersOrder) AnswerRight = 0;
    Reveal(r, verdict);
    Rows[r].Done = true;

    for (unsigned step = 1; step <= rows; ++step) {
        const unsigned next = (r + step) % rows;
        if (Rows[next].Active && !Rows[next].Done) {
            verdict.Kind = TVerdict::TKind::Open;
            verdict.Focus = static_cast<int>(next);
            return verdict;
        }
    }
    return Judged(std::move(verdict));
}
