#pragma once

#include <QColor>
#include <QPalette>

// The desktop's colours for a good and a bad outcome, in the tones of the
// common desktop themes (a green and a red), made dark on a light
// background and light on a dark one so that text in them stays legible.
// Qt's palette has no roles for them.
QColor PositiveColour(const QPalette& palette);
QColor NegativeColour(const QPalette& palette);
