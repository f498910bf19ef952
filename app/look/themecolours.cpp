#include "app/look/themecolours.h"

#include <QGuiApplication>
#include <cmath>

namespace {

// The light grey of the drill window, its display and the dialogs.
const QColor LightGray(192, 192, 192);
// Disabled texts on the grey (the dialogs' database field flags).
const QColor DisabledText(128, 128, 128);
// What small text needs against its background.
constexpr double ReadableContrast = 4.5;

// A desktop is dark when its windows are darker than their text.
bool DarkDesktop(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// `hue` as it is when it reads well on `background`, else made darker (on
// a light background) or lighter (on a dark one), in small steps of its
// lightness, until it does.
QColor Readable(QColor hue, const QColor& background)
{
    const bool lighten = Luminance(background) < 0.18;
    float h, s, l, a;
    hue.getHslF(&h, &s, &l, &a);
    while (ContrastRatio(hue, background) < ReadableContrast && l > 0.0f && l < 1.0f) {
        l = lighten ? std::min(1.0f, l + 0.02f) : std::max(0.0f, l - 0.02f);
        // Whole 8-bit channels, as a colour named in a style sheet has them.
        const QColor step = QColor::fromHslF(h, s, l, a);
        hue = QColor(step.red(), step.green(), step.blue());
    }
    return hue;
}

QColor OnBackground(const QPalette& palette, QPalette::ColorRole background, const QColor& onLight,
                    const QColor& onDark)
{
    const QColor behind = palette.color(background);
    return Readable(Luminance(behind) < 0.18 ? onDark : onLight, behind);
}

}  // namespace

TThemeColours ThemeColours(const QPalette& desktop)
{
    TThemeColours colours;
    colours.Dark = DarkDesktop(desktop);
    // Only the program's own colours are set on a window; the rest it
    // inherits, so that it hears of the desktop's changes.
    QPalette inherited = desktop;
    inherited.setResolveMask(0);
    colours.Window = inherited;
    colours.Dialog = inherited;
    if (colours.Dark) return colours;
    for (QPalette* palette : {&colours.Window, &colours.Dialog}) {
        palette->setColor(QPalette::Window, LightGray);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette->setColor(group, QPalette::WindowText, Qt::black);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colours.Dialog.setColor(QPalette::Disabled, role, DisabledText);
    return colours;
}

TThemeColours ProgramColours() { return ThemeColours(QGuiApplication::palette()); }

QColor PositiveColour(const QPalette& palette, QPalette::ColorRole background)
{
    return OnBackground(palette, background, QColor(0x1b, 0x7a, 0x3e), QColor(0x6f, 0xd8, 0x8f));
}

QColor NegativeColour(const QPalette& palette, QPalette::ColorRole background)
{
    return OnBackground(palette, background, QColor(0xb0, 0x1e, 0x2a), QColor(0xff, 0x80, 0x80));
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double first = Luminance(a) + 0.05;
    const double second = Luminance(b) + 0.05;
    return first > second ? first / second : second / first;
}
