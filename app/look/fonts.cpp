#include "app/look/fonts.h"

#include <cassert>

namespace {
TProgramFonts* ProgramFonts = nullptr;
qreal Factor = 1;

constexpr int PointSize = 8;

QFont makeFont(QFont::Weight weight)
{
    QFont font(QStringLiteral("Verbilo Font"), PointSize, weight);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}
}  // namespace

TProgramFonts::TProgramFonts()
    : Normal(makeFont(QFont::Normal)), Bold(makeFont(QFont::Bold)), BoldAtActualSize(makeFont(QFont::Bold))
{
    assert(!ProgramFonts);
    ProgramFonts = this;
    ZoomProgramFonts(Factor);
}

TProgramFonts::~TProgramFonts() { ProgramFonts = nullptr; }

const QFont& NormalFont() { return ProgramFonts->Normal; }
const QFont& BoldFont() { return ProgramFonts->Bold; }
const QFont& BoldFontAtActualSize() { return ProgramFonts->BoldAtActualSize; }

void ZoomProgramFonts(qreal factor)
{
    Factor = factor;
    if (!ProgramFonts) return;
    ProgramFonts->Normal.setPointSizeF(PointSize * factor);
    ProgramFonts->Bold.setPointSizeF(PointSize * factor);
}
