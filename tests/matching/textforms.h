#pragma once

// The forms of the two kinds of table the comparison tests read texts in.

#include "matching/compare.h"

inline TTextForm Utf8Form(bool yoAsYe = false)
{
    TTextForm form;
    form.Utf8 = true;
    form.YoAsYe = yoAsYe;
    return form;
}

// Windows-1251: ё 0xB8, Ё 0xA8, е 0xE5, Е 0xC5, letters from 0xC0 up.
inline TTextForm Windows1251Form(bool yoAsYe)
{
    TTextForm form;
    for (unsigned b = 0xC0; b < 0x100; ++b) form.Letters.set(b);
    form.Letters.set(0xB8);
    form.Letters.set(0xA8);
    form.YoAsYe = yoAsYe;
    form.SmallYo = 0xB8;
    form.CapitalYo = 0xA8;
    form.SmallYe = 0xE5;
    form.CapitalYe = 0xC5;
    return form;
}
