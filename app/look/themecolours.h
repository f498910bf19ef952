#pragma once

#include <QColor>
#include <QPalette>

// The colours of the program's windows, decided once from the desktop's
// palette and handed to every window. On a light desktop the drill window
// and the option dialogs are the light grey they have always been, with
// black text; on a dark desktop they take the desktop's own colours, so that
// no text ends up light on the grey.
struct TThemeColours {
    bool Dark = false;
    // The drill window: its background, the question display, the status bar.
    QPalette Window;
    // The option dialogs: the window's colours, and on the grey, disabled
    // texts dark enough to be read.
    QPalette Dialog;
};

// The program's colours over the desktop's palette `desktop`.
TThemeColours ThemeColours(const QPalette& desktop);
// The program's colours over the palette of the desktop it runs on.
TThemeColours ProgramColours();

// The desktop's colours for a good and a bad outcome, in the tones of the
// common desktop themes (a green and a red), made as dark (on a light
// background) or as light (on a dark one) as text in them needs to stand
// out against `background` of `palette` with a contrast of 4.5:1 at least.
// Qt's palette has no roles for them.
QColor PositiveColour(const QPalette& palette, QPalette::ColorRole background = QPalette::Base);
QColor NegativeColour(const QPalette& palette, QPalette::ColorRole background = QPalette::Base);

// How well text in one colour stands out on the other: from 1 (the same
// lightness) to 21 (black on white), the ratio of the relative luminances
// (sRGB, each plus 0.05). 4.5 is what small text needs to be read easily.
double ContrastRatio(const QColor& a, const QColor& b);
