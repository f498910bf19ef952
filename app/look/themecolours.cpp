#include "app/look/themecolours.h"

namespace {

bool DarkBackground(const QPalette& palette) { return palette.color(QPalette::Base).lightness() < 128; }

}  // namespace

QColor PositiveColour(const QPalette& palette)
{
    return DarkBackground(palette) ? QColor(0x6f, 0xd8, 0x8f) : QColor(0x1b, 0x7a, 0x3e);
}

QColor NegativeColour(const QPalette& palette)
{
    return DarkBackground(palette) ? QColor(0xff, 0x80, 0x80) : QColor(0xb0, 0x1e, 0x2a);
}
