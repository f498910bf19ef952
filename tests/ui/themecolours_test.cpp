// The program's colours over desktops of every kind: the grey and black
// over a light one, the desktop's own over a dark one, and green and red
// that can be read on every background they are drawn on.

#include <QPalette>
#include <gtest/gtest.h>

#include "app/look/themecolours.h"

namespace {

QPalette Desktop(QColor window, QColor text, QColor base, QColor baseText)
{
    QPalette palette(QColor(0x80, 0x80, 0x80), window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, baseText);
    return palette;
}

TEST(ThemeColours, GreyOnLightDesktopsTheDesktopsOwnOnDarkOnes)
{
    const struct {
        const char* name;
        QPalette desktop;
        bool dark;
    } cases[] = {
        {"Qt's light default", Desktop(QColor(0xef, 0xef, 0xef), Qt::black, Qt::white, Qt::black), false},
        {"light, grey text",
         Desktop(QColor(0xef, 0xf0, 0xf1), QColor(0x23, 0x26, 0x29), Qt::white, QColor(0x23, 0x26, 0x29)),
         false},
        {"high contrast white", Desktop(Qt::white, Qt::black, Qt::white, Qt::black), false},
        {"qt6ct darker", Desktop(QColor(0x22, 0x20, 0x20), Qt::white, QColor(0x3d, 0x3d, 0x3d), Qt::white),
         true},
        {"high contrast black", Desktop(Qt::black, Qt::white, Qt::black, Qt::white), true},
        {"mid grey, light text",
         Desktop(QColor(0x60, 0x60, 0x60), QColor(0xee, 0xee, 0xee), QColor(0x70, 0x70, 0x70), Qt::white),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TThemeColours colours = ThemeColours(c.desktop);
        EXPECT_EQ(colours.Dark, c.dark);
        for (const QPalette& palette : {colours.Window, colours.Dialog}) {
            if (c.dark) {
                EXPECT_EQ(palette.color(QPalette::Window), c.desktop.color(QPalette::Window));
                EXPECT_EQ(palette.color(QPalette::WindowText), c.desktop.color(QPalette::WindowText));
            } else {
                EXPECT_EQ(palette.color(QPalette::Window), QColor(192, 192, 192));
                EXPECT_EQ(palette.color(QPalette::WindowText), QColor(Qt::black));
            }
            // The text of fields is the desktop's, on its own background.
            EXPECT_EQ(palette.color(QPalette::Base), c.desktop.color(QPalette::Base));
            EXPECT_GE(ContrastRatio(palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
                      4.5);
            // Green and red read on the fields and on the window alike.
            for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
                EXPECT_GE(ContrastRatio(PositiveColour(palette, role), palette.color(role)), 4.5) << role;
                EXPECT_GE(ContrastRatio(NegativeColour(palette, role), palette.color(role)), 4.5) << role;
                EXPECT_NE(PositiveColour(palette, role), NegativeColour(palette, role)) << role;
            }
        }
        // Only on the grey are disabled texts the dialogs' own grey.
        EXPECT_EQ(colours.Dialog.color(QPalette::Disabled, QPalette::WindowText) == QColor(128, 128, 128),
                  !c.dark);
    }
}

TEST(ThemeColours, ContrastRatiosAsTheyAreKnown)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
    // #767676 on white is the lightest grey that reaches 4.5.
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::black, QColor(192, 192, 192)), 11.54, 0.01);
}

}  // namespace
