#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tools/verbilo-db/ankiwords.h"
#include "tools/verbilo-db/htmltext.h"

// The quick reading of simple note fields must give what the parser gives,
// whatever the fragment: random fragments of the pieces notes are made of,
// and of pieces that only the parser may read.
TEST(HtmlText, TheQuickReadingGivesWhatTheParserGives)
{
    const std::vector<std::string> pieces = {"word",
                                             "дом",
                                             "ß",
                                             " ",
                                             "  ",
                                             "\t",
                                             "\n",
                                             "\r\n",
                                             "\r",
                                             "\xC2\xA0",
                                             "[sound:a.mp3]",
                                             ">",
                                             "\"",
                                             "'",
                                             "&amp;",
                                             "&nbsp;",
                                             "&lt;b&gt;",
                                             "&copy2024",
                                             "&notit;",
                                             "&check;",
                                             "&NewLine;",
                                             "&Tab;",
                                             "&fjlig;",
                                             "&unknown;",
                                             "&",
                                             "&;",
                                             "&#65;",
                                             "&#x41;",
                                             "<b>",
                                             "</b>",
                                             "<i>",
                                             "</i>",
                                             "<B>",
                                             "</B >",
                                             "<span>",
                                             "</span>",
                                             "<u>",
                                             "</u>",
                                             "<b/>",
                                             "<div>",
                                             "</div>",
                                             "<div/>",
                                             "<DIV>",
                                             "<br>",
                                             "<br/>",
                                             "<br />",
                                             "</br>",
                                             "<p>",
                                             "</p>",
                                             "<li>",
                                             "<style>",
                                             "</style>",
                                             "<script>",
                                             "</script>",
                                             "<!-- c -->",
                                             "<img src=\"x\">",
                                             "<span style=\"color:red\">",
                                             "<",
                                             "< b>",
                                             "<b",
                                             "\x01",
                                             "\x7F",
                                             "\xFF",
                                             "\xD0",
                                             "\xEF\xBF\xBE",
                                             "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80",
                                             "<title>",
                                             "<head>",
                                             "<font>",
                                             "</font>",
                                             "<strong>",
                                             "</strong>",
                                             "<em>",
                                             "</em>",
                                             "<code>",
                                             "</code>"};
    std::mt19937 random(7);
    THtmlReader quick, parser(false);
    for (int n = 0; n < 200000; ++n) {
        std::string html;
        const int count = std::uniform_int_distribution<int>(0, 12)(random);
        for (int k = 0; k < count; ++k)
            html += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        ASSERT_EQ(NoteFieldText(html, quick), NoteFieldText(html, parser)) << '"' << html << '"';
    }
}
