#pragma once

#include <QFont>

// The two program fonts: "Verbilo Font" at 8 points, normal and bold. The
// face is installed separately; where it is missing, Qt substitutes a face
// without a word. The program entry owns the one TProgramFonts, created
// before the drill window and destroyed after it (members in declared order:
// normal first, bold destroyed first).
class TProgramFonts {
public:
    TProgramFonts();
    ~TProgramFonts();
    TProgramFonts(const TProgramFonts&) = delete;
    TProgramFonts& operator=(const TProgramFonts&) = delete;

    QFont Normal;
    QFont Bold;
    QFont BoldAtActualSize;
};

// The fonts of the living TProgramFonts, at the zoom in force.
const QFont& NormalFont();
const QFont& BoldFont();
// The bold font at the actual size, whatever the zoom: widths measured in
// it are the layout's, which the windows zoom with the rest.
const QFont& BoldFontAtActualSize();

// The program fonts `factor` times their size (the zoom); also for fonts
// made later.
void ZoomProgramFonts(qreal factor);
