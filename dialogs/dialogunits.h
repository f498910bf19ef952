#pragma once

#include <QFont>
#include <QRect>

// Dialog layouts are given in dialog units, which follow the dialog's font:
// a horizontal unit is a quarter of the average character width, a vertical
// unit an eighth of the character height.
class TDialogUnits {
public:
    explicit TDialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

    int CharWidth = 0;
    int CharHeight = 0;
};
