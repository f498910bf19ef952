// The width bound the reading threads of a scan use: a text is proven only
// when every character of it has an advance, the bound is the sum of them
// and of the pair widening between neighbours, and a width proves what the
// layout would round to it.

#include <gtest/gtest.h>

#include <string>

#include "database/widthbound.h"

namespace {

TEST(WidthBound, ATextIsProvenByItsAdvancesAndThePairsBetweenThem)
{
    TWidthBound bound(false, 5);
    bound.SetAdvance('a', 100);
    bound.SetAdvance('b', 200);
    bound.SetAdvance(' ', 50);
    bound.SetAdvance(0xC0, 300);
    // Never given: a NUL ends a text, and a text holding one is read again.
    bound.SetAdvance(0, 10);
    const struct {
        std::string text;
        std::int64_t bound;
    } cases[] = {
        {"", 0},
        {"a", 100},
        {"ab", 305},
        {"a b", 360},
        {"\xC0", 300},
        {"aaaa", 415},
        {"ac", TWidthBound::Unknown},
        {std::string("a\0b", 3), TWidthBound::Unknown},
        {"\t", TWidthBound::Unknown},
    };
    for (const auto& c : cases) {
        if (c.bound == TWidthBound::Unknown)
            EXPECT_GE(bound.Bound(c.text), TWidthBound::Unknown) << c.text;
        else
            EXPECT_EQ(bound.Bound(c.text), c.bound) << c.text;
    }
    // 415/64 = 6.48 pixels, which the layout rounds to 6.
    EXPECT_TRUE(bound.NoWiderThan("aaaa", 7));
    EXPECT_TRUE(bound.NoWiderThan("aaaa", 6));
    EXPECT_FALSE(bound.NoWiderThan("aaaa", 5));
    EXPECT_EQ(TWidthBound::Limit(6), 6 * 64 + 31);
    EXPECT_FALSE(bound.NoWiderThan("ac", 1000000));
    // A width past any bound proves nothing unknown either.
    EXPECT_FALSE(bound.NoWiderThan("ac", 4000000000u));
}

TEST(WidthBound, UTF8IsBoundedByCodePointAndAnythingMalformedIsNotProven)
{
    TWidthBound bound(true, 0);
    bound.SetAdvance('a', 100);
    bound.SetAdvance(U'ж', 300);
    bound.SetAdvance(U'ʃ', 200);
    bound.SetAdvance(U'—', 400);
    bound.SetAdvance(TWidthBound::CodeLimit, 1);
    const struct {
        std::string text;
        std::int64_t bound;
    } cases[] = {
        {"aж", 400},
        {"ʃa—", 700},
        {"жжж", 900},
        {"б", TWidthBound::Unknown},
        // Cut short, a stray continuation byte, an overlong form, a
        // surrogate-free four-byte form, and beyond the bounded range.
        {"a\xD0", TWidthBound::Unknown},
        {"\xB6", TWidthBound::Unknown},
        {"\xC1\xA1", TWidthBound::Unknown},
        {"\xE0\x81\xA1", TWidthBound::Unknown},
        {"\xF0\x9F\x98\x80", TWidthBound::Unknown},
        {"\xE3\x80\x80", TWidthBound::Unknown},
        {"\xD0\x41", TWidthBound::Unknown},
    };
    for (const auto& c : cases) {
        if (c.bound == TWidthBound::Unknown)
            EXPECT_GE(bound.Bound(c.text), TWidthBound::Unknown) << c.text;
        else
            EXPECT_EQ(bound.Bound(c.text), c.bound) << c.text;
    }
}

}  // namespace
