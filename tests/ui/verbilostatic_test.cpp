// The question display: its height for the optional fields, the lead-in in
// the normal weight and the word in bold, the lines under the word.

#include <QImage>
#include <QPainter>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/look/fonts.h"
#include "app/drillwindow/verbilostatic.h"
#include "app/look/themecolours.h"
#include "options/options.h"
#include "tests/support/dbfixture.h"

namespace {

// Dark pixels in columns [left, right) of an image.
int Ink(const QImage& image, int left, int right, int top = 0, int bottom = -1)
{
    if (bottom < 0) bottom = image.height();
    int ink = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++ink;
    return ink;
}

// The same text drawn in one font, as the display would place it in the
// colours of a light desktop (the window hands the display its palette).
QImage Drawn(const QString& text, const QFont& font, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), text);
    return image;
}

class Display : public ::testing::Test {
protected:
    testsupport::TTempDir Dir;
    TIniFile IniFile{Dir.File("none.ini")};
    TOptions Options{IniFile};
};

TEST_F(Display, HeightsAndLinesForTheOptionalFields)
{
    const struct {
        const char* name;
        int partOfSpeech, transcription, thirdLanguage;
        const char* text;
        unsigned wordStart, wordLength, transcriptLength;
        int height;
        const char* word;
        const char* second;  // the text of the line under the word, if any
        bool secondBold;
    } cases[] = {
        {"one-line", 0, 0, 0, "Translate dog", 10, 3, 0, 20, "dog", nullptr, false},
        {"part-of-speech", 1, 0, 0, "Translate the verb run", 19, 3, 0, 20, "run", nullptr, false},
        {"transcription", 0, 1, 0, "Translate cat kat", 10, 4, 3, 36, "cat", "kat", false},
        {"third-language", 1, 0, 1, "Translate the verb run courir", 19, 4, 0, 36, "run", "courir", true},
    };
    const std::filesystem::path shots = std::filesystem::path(VERBILO_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options.PartOfSpeech = c.partOfSpeech;
        Options.Transcription = c.transcription;
        Options.ThirdLanguage = c.thirdLanguage;
        TVerbiloStatic display(nullptr, 106, &Options);
        display.setPalette(ProgramColours().Window);
        EXPECT_EQ(display.ComputeHeight(), c.height);
        display.resize(260, c.height);
        display.SetText(c.text, c.wordStart, c.wordLength, c.transcriptLength);
        const QImage image = display.grab().toImage();
        ASSERT_EQ(image.height(), c.height);
        image.save(QString::fromStdString((shots / (std::string("display-") + c.name + ".png")).string()));

        // The word starts right after the lead-in, drawn in bold: more ink
        // than the same word in the normal weight, and exactly the bold
        // drawing of the first line's text.
        const QString leadIn = QString::fromLatin1(c.text, c.wordStart);
        const int x = QFontMetrics(NormalFont()).horizontalAdvance(leadIn);
        const int wordWidth = QFontMetrics(BoldFont()).horizontalAdvance(c.word);
        const QImage normalWord = Drawn(c.word, NormalFont(), {wordWidth, 16});
        const QImage boldWord = Drawn(c.word, BoldFont(), {wordWidth, 16});
        const QImage shownWord = image.copy(x, 0, wordWidth, 16);
        EXPECT_EQ(shownWord, boldWord);
        EXPECT_GT(Ink(shownWord, 0, wordWidth), Ink(normalWord, 0, wordWidth));
        EXPECT_EQ(image.copy(0, 0, x, 16), Drawn(leadIn, NormalFont(), {x, 16}));

        if (c.second) {
            // The second line starts under the word, 16 pixels down.
            const QFont& font = c.secondBold ? BoldFont() : NormalFont();
            const int w = QFontMetrics(font).horizontalAdvance(c.second);
            EXPECT_EQ(image.copy(x, 16, w, c.height - 16), Drawn(c.second, font, {w, c.height - 16}));
            EXPECT_EQ(Ink(image, 0, x, 16), 0);
        } else {
            EXPECT_EQ(Ink(image, 0, image.width(), 16), 0);
        }
    }
}

TEST_F(Display, ThirdLanguageUnderTranscriptionAndClippedAtTheRightEdge)
{
    Options.PartOfSpeech = 0;
    Options.Transcription = 1;
    Options.ThirdLanguage = 1;
    TVerbiloStatic display(nullptr, 106, &Options);
    display.setPalette(ProgramColours().Window);
    EXPECT_EQ(display.ComputeHeight(), 52);
    display.resize(90, 52);
    display.SetText("Translate cat kat chat", 10, 4, 4);
    const QImage image = display.grab().toImage();
    const int x = QFontMetrics(NormalFont()).horizontalAdvance("Translate ");
    const int w = QFontMetrics(BoldFont()).horizontalAdvance("chat");
    EXPECT_EQ(image.copy(x, 32, w, 20), Drawn("chat", BoldFont(), {w, 20}));

    display.SetText("Translate averyveryverylongword", 10, 21, 0);
    const QImage cut = display.grab().toImage();
    EXPECT_EQ(cut.width(), 90);
    EXPECT_GT(Ink(cut, 80, 90, 0, 16), 0);
}

}  // namespace
