#include "app/look/zoom.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/look/fonts.h"
#include "options/inifile.h"

namespace {

constexpr const char* Section = "Window";
constexpr const char* Key = "Zoom";

int Zoom = ZoomDefault;

int Clamped(int percent) { return std::clamp(percent, ZoomMinimum, ZoomMaximum); }

// The windows that follow the zoom, as shown now.
std::vector<QWidget*> ZoomedWindows()
{
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && dynamic_cast<TZoomedWindow*>(widget)) windows.push_back(widget);
    return windows;
}

// The room a window has: its screen's, less panels and docks.
QRect Room(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame around a window's contents, which the zoom leaves as it is; a
// window not yet framed by a window manager is given a title bar's room.
QSize FrameMargins(const QWidget* window)
{
    const QSize margins = window->frameGeometry().size() - window->size();
    return margins.isEmpty() ? QSize(8, 32) : margins;
}

// Whether `window`, now laid out at the zoom in force, would fit its screen
// at `percent`: its contents grow with the zoom, its frame does not.
bool FitsAt(const QWidget* window, int percent)
{
    const QRect room = Room(window);
    if (room.isEmpty()) return true;
    const QSize contents = window->size() * (qreal(percent) / Zoom);
    const QSize needed = contents + FrameMargins(window);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

// The application's own font before any zoom, for the menus, message boxes
// and help pages.
const QFont& ApplicationFontAtActualSize()
{
    static const QFont font = QApplication::font();
    return font;
}

}  // namespace

int StoredZoom(const TIniFile& file)
{
    const std::string text = file.Read(Section, Key, std::to_string(ZoomDefault), 16);
    try {
        const long percent = std::stol(text);
        return Clamped(static_cast<int>(std::clamp<long>(percent, 0, ZoomMaximum)));
    } catch (...) {
        return ZoomDefault;
    }
}

int CurrentZoom() { return Zoom; }

qreal ZoomFactor() { return Zoom / 100.0; }

int Zoomed(int pixels) { return static_cast<int>(std::lround(pixels * ZoomFactor())); }

void ApplyZoom(int percent)
{
    percent = Clamped(percent);
    if (qApp) (void)ApplicationFontAtActualSize();
    Zoom = percent;
    ZoomProgramFonts(ZoomFactor());
    if (!qApp) return;
    QFont font = ApplicationFontAtActualSize();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * ZoomFactor());
    else
        font.setPixelSize(Zoomed(font.pixelSize()));
    QApplication::setFont(font);

    for (QWidget* window : ZoomedWindows()) {
        // The frame's corner stays on its screen pixel.
        const QPoint place = window->pos();
        dynamic_cast<TZoomedWindow*>(window)->ZoomChanged();
        if (window->pos() != place) window->move(place);
        KeepOnScreen(window);
    }
}

void StepZoom(const TIniFile& file, int direction, QWidget* window)
{
    int percent = direction == 0 ? ZoomDefault : Clamped(Zoom + direction * ZoomStep);
    // Up only as far as the window still fits its screen.
    while (percent > Zoom && window && !FitsAt(window, percent)) percent -= ZoomStep;
    if (percent == Zoom) return;
    file.Write(Section, Key, std::to_string(percent));
    ApplyZoom(percent);
    if (window) FitZoomTo(window);
}

bool FitsScreen(const QWidget* window) { return FitsAt(window, Zoom); }

void FitZoomTo(QWidget* window)
{
    while (Zoom > ZoomMinimum && !FitsAt(window, Zoom)) {
        ApplyZoom(Zoom - ZoomStep);
        // A window not shown yet is not among those the zoom lays out.
        if (!window->isVisible())
            if (auto* zoomed = dynamic_cast<TZoomedWindow*>(window)) zoomed->ZoomChanged();
    }
}

void KeepOnScreen(QWidget* window)
{
    const QRect room = Room(window);
    if (room.isEmpty()) return;
    QRect frame(window->pos(), window->size() + FrameMargins(window));
    if (frame.right() > room.right()) frame.moveRight(room.right());
    if (frame.bottom() > room.bottom()) frame.moveBottom(room.bottom());
    if (frame.left() < room.left()) frame.moveLeft(room.left());
    if (frame.top() < room.top()) frame.moveTop(room.top());
    if (frame.topLeft() != window->pos()) window->move(frame.topLeft());
}

unsigned ZoomKeyCommand(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (modifiers != Qt::ControlModifier) return 0;
    switch (key->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return CmZoomIn;
    case Qt::Key_Minus: return CmZoomOut;
    case Qt::Key_0: return CmActualSize;
    default: return 0;
    }
}
