#include "dialogs/dialogfont.h"

const QFont& DialogFont()
{
    static const QFont font(QStringLiteral("Verbilo Font"), 8);
    return font;
}
