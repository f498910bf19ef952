#include <gtest/gtest.h>

#include "drill/drill.h"

namespace {

using TKind = TVerdict::TKind;

constexpr TDrillRules Lenient{true, false};
constexpr TDrillRules Strict{false, false};
constexpr TDrillRules LenientInOrder{true, true};

// A drill over one question with the given translations.
TDrill Asked(std::vector<std::string> translations)
{
    TDrill drill;
    drill.StartRows(static_cast<unsigned>(translations.size()));
    drill.StartQuestion(std::move(translations));
    return drill;
}

std::vector<TBoxLook> Looks(const TDrill& drill)
{
    std::vector<TBoxLook> looks;
    for (const TBoxState& box : drill.Boxes()) looks.push_back(box.Look);
    return looks;
}

TEST(Ready, RightAnswersEverywhereAreJudgedRightAndCounted)
{
    TDrill drill = Asked({"dog", "hound"});
    const TVerdict v = drill.Ready({"dog", "hound"}, Lenient);
    EXPECT_EQ(v.Kind, TKind::Judged);
    EXPECT_EQ(v.Revealed, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(Looks(drill), (std::vector<TBoxLook>{TBoxLook::Right, TBoxLook::Right}));
    EXPECT_EQ(drill.Right, 2u);
    EXPECT_EQ(drill.Total, 2u);
    EXPECT_EQ(drill.AnswerRight, 1);
    EXPECT_EQ(drill.OrderKept, 1);
    EXPECT_FALSE(drill.QuestionOpen());
    EXPECT_EQ(drill.Rate(), 100u);
}

TEST(Ready, AnswersInEachOthersBoxesCountAsWrongOnlyWhenTheOrderIsTested)
{
    const struct {
        const char* name;
        TDrillRules rules;
        int answerRight;
    } cases[] = {
        {"order tested", LenientInOrder, 0},
        {"order not tested", Lenient, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDrill drill = Asked({"dog", "hound"});
        const TVerdict v = drill.Ready({"hound", "dog"}, c.rules);
        EXPECT_EQ(v.Kind, TKind::Judged);
        EXPECT_EQ(drill.OrderKept, 0);
        EXPECT_EQ(drill.AnswerRight, c.answerRight);
        EXPECT_EQ(drill.Right, 2u);
        EXPECT_EQ(Looks(drill), (std::vector<TBoxLook>{TBoxLook::Right, TBoxLook::Right}));
    }
}

// Spaces after the typed text are no part of the answer; spaces before it
// and inside it are.
TEST(Ready, TrailingSpacesOfTheTypedTextAreNotPartOfTheAnswer)
{
    const struct {
        const char* typed;
        TKind kind;
        TBoxLook look;
    } cases[] = {
        {"dog ", TKind::Judged, TBoxLook::Right},     {"dog   ", TKind::Judged, TBoxLook::Right},
        {" dog", TKind::NearlyRight, TBoxLook::Open}, {"d og", TKind::NearlyRight, TBoxLook::Open},
        {"   ", TKind::Judged, TBoxLook::Wrong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TDrill drill = Asked({"dog"});
        const TVerdict v = drill.Ready({c.typed}, Lenient);
        EXPECT_EQ(v.Kind, c.kind);
        EXPECT_EQ(Looks(drill), std::vector<TBoxLook>{c.look});
    }
    TDrill drill = Asked({"dog", "hound"});
    EXPECT_EQ(drill.CheckRow(1, "dog ", Strict).Kind, TKind::Open);
    EXPECT_EQ(Looks(drill)[0], TBoxLook::Right);
}

TEST(Ready, ANearlyRightAnswerKeepsTheQuestionOpenEveryTime)
{
    TDrill drill = Asked({"dog", "house"});
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const TVerdict v = drill.Ready({"dog", "hause"}, Lenient);
        EXPECT_EQ(v.Kind, TKind::NearlyRight);
        EXPECT_EQ(v.Focus, 1);
        EXPECT_TRUE(v.Revealed.empty());
        EXPECT_TRUE(drill.QuestionOpen());
        EXPECT_EQ(drill.OrderKept, 1);
        EXPECT_EQ(drill.TranslationTaken, (std::vector<int>{0, 0}));
        EXPECT_EQ(drill.Total, 0u);
    }
    // Corrected, it is judged right.
    EXPECT_EQ(drill.Ready({"dog", "house"}, Lenient).Kind, TKind::Judged);
    EXPECT_EQ(drill.AnswerRight, 1);
}

TEST(Ready, OnlyTheFirstNearlyRightBoxTakesTheFocus)
{
    TDrill drill = Asked({"dog", "house", "mouse"});
    const TVerdict v = drill.Ready({"dgo", "hause", "mause"}, Lenient);
    EXPECT_EQ(v.Kind, TKind::NearlyRight);
    EXPECT_EQ(v.Focus, 1);
}

TEST(Ready, WithoutTheLenientChanceAMisspellingIsWrong)
{
    TDrill drill = Asked({"dog", "house"});
    const TVerdict v = drill.Ready({"dog", "hause"}, Strict);
    EXPECT_EQ(v.Kind, TKind::Judged);
    EXPECT_EQ(Looks(drill), (std::vector<TBoxLook>{TBoxLook::Right, TBoxLook::Wrong}));
    EXPECT_EQ(drill.AnswerRight, 0);
    EXPECT_EQ(drill.OrderKept, 0);
    EXPECT_EQ(drill.Right, 1u);
    EXPECT_EQ(drill.Total, 2u);
    EXPECT_EQ(drill.Rate(), 50u);
}

TEST(Refuse, ShowsEveryOpenRowAsWrong)
{
    TDrill drill = Asked({"dog", "", "hound"});
    const TVerdict v = drill.Refuse();
    EXPECT_EQ(v.Kind, TKind::Judged);
    // The empty translation's box is hidden and not counted.
    EXPECT_EQ(v.Revealed, (std::vector<unsigned>{0, 2}));
    EXPECT_EQ(Looks(drill), (std::vector<TBoxLook>{TBoxLook::Wrong, TBoxLook::Open, TBoxLook::Wrong}));
    EXPECT_EQ(drill.Total, 2u);
    EXPECT_EQ(drill.Right, 0u);
    EXPECT_EQ(drill.AnswerRight, 0);
    EXPECT_EQ(drill.OrderKept, 0);
}

TEST(CheckRow, AnotherRowsAnswerJudgesThatRowAndLeavesThisOneOpen)
{
    TDrill drill = Asked({"dog", "hound"});
    const TVerdict v = drill.CheckRow(1, "dog", Lenient);
    EXPECT_EQ(v.Kind, TKind::Open);
    EXPECT_EQ(v.ListCleared, 1);
    EXPECT_EQ(v.Revealed, (std::vector<unsigned>{0}));
    EXPECT_EQ(v.Focus, 1);
    EXPECT_TRUE(drill.Boxes()[0].Done);
    EXPECT_FALSE(drill.Boxes()[1].Done);
    EXPECT_EQ(drill.Boxes()[0].Look, TBoxLook::Right);
    EXPECT_EQ(drill.OrderKept, 0);
    EXPECT_EQ(drill.Right, 1u);
    EXPECT_EQ(drill.Total, 1u);
}

TEST(CheckRow, TheLastRowEndsTheQuestionOnceAndFocusWrapsAround)
{
    TDrill drill = Asked({"dog", "cat", "hound"});
    TVerdict v = drill.CheckRow(1, "cat", Strict);
    EXPECT_EQ(v.Kind, TKind::Open);
    EXPECT_EQ(v.Focus, 2);
    v = drill.CheckRow(2, "hound", Strict);
    EXPECT_EQ(v.Focus, 0);
    // A closed row is not judged again.
    EXPECT_EQ(drill.CheckRow(2, "hound", Strict).Kind, TKind::Ignored);
    v = drill.CheckRow(0, "dog", Strict);
    EXPECT_EQ(v.Kind, TKind::Judged);
    EXPECT_EQ(drill.AnswerRight, 1);
    EXPECT_EQ(drill.Total, 3u);
    EXPECT_EQ(drill.Right, 3u);
    // Ready after the question is over does nothing.
    EXPECT_EQ(drill.Ready({"dog", "cat", "hound"}, Strict).Kind, TKind::Ignored);
    EXPECT_EQ(drill.Total, 3u);
}

TEST(CheckRow, ANearlyRightRowStaysOpenWithItsTranslationFree)
{
    TDrill drill = Asked({"house", "dog"});
    const TVerdict v = drill.CheckRow(0, "hause", Lenient);
    EXPECT_EQ(v.Kind, TKind::NearlyRight);
    EXPECT_EQ(v.Focus, 0);
    EXPECT_EQ(drill.TranslationTaken, (std::vector<int>{0, 0}));
    EXPECT_FALSE(drill.Boxes()[0].Done);
}

TEST(CheckRow, ReadyAfterwardsJudgesOnlyTheOpenRows)
{
    TDrill drill = Asked({"dog", "hound"});
    drill.CheckRow(0, "dog", Strict);
    const TVerdict v = drill.Ready({"dog", "cat"}, Strict);
    EXPECT_EQ(v.Kind, TKind::Judged);
    EXPECT_EQ(v.Revealed, (std::vector<unsigned>{1}));
    EXPECT_EQ(drill.Total, 2u);
    EXPECT_EQ(drill.Right, 1u);
    EXPECT_EQ(drill.AnswerRight, 0);
}

TEST(Drill, CountersRunOverQuestionsAndStartAgainWithNewRows)
{
    TDrill drill = Asked({"dog"});
    drill.Ready({"dog"}, Strict);
    drill.StartQuestion({"cat"});
    EXPECT_TRUE(drill.QuestionOpen());
    EXPECT_EQ(drill.AnswerRight, 1);
    drill.Refuse();
    EXPECT_EQ(drill.Right, 1u);
    EXPECT_EQ(drill.Total, 2u);
    drill.StartRows(1);
    EXPECT_EQ(drill.Right, 0u);
    EXPECT_EQ(drill.Total, 0u);
    EXPECT_FALSE(drill.QuestionOpen());
    EXPECT_EQ(drill.Refuse().Kind, TKind::Ignored);
}

}  // namespace
