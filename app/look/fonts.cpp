#include "app/look/fonts.h"

#include <cassert>

namespace {
TProgramFonts* ProgramFonts = nullptr;

QFont makeFont(QFont::Weight weight)
{
    QFont font(QStringLiteral("Verbilo Font"), 8, weight);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
}  // namespace

TProgramFonts::TProgramFonts() : Normal(makeFont(QFont::Normal)), Bold(makeFont(QFont::Bold))
{
    assert(!ProgramFonts);
    ProgramFonts = this;
}

TProgramFonts::~TProgramFonts() { ProgramFonts = nullptr; }

const QFont& NormalFont() { return ProgramFonts->Normal; }
const QFont& BoldFont() { return ProgramFonts->Bold; }
