#include "app/look/zoom.h"

#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "options/inifile.h"

namespace {

constexpr const char* Section = "Window";
constexpr const char* Key = "Zoom";

int Zoom = ZoomDefault;

int Clamped(int percent) { return std::clamp(percent, ZoomMinimum, ZoomMaximum); }

// A scale factor the user set for every Qt program stays in force beneath
// the program's own zoom.
qreal BaseFactor()
{
    static const qreal base = [] {
        bool ok = false;
        const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        return ok && factor > 0 ? factor : qreal(1);
    }();
    return base;
}

// Qt warns that the factor is meant to be set before any window exists; the
// windows are brought up to it below, so the warning says nothing here.
QtMessageHandler PreviousHandler = nullptr;
void QuietAboutFactor(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QHighDpiScaling::setFactor"))) return;
    if (PreviousHandler) PreviousHandler(type, context, message);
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

void ApplyZoom(int percent)
{
    percent = Clamped(percent);
    const qreal oldFactor = BaseFactor() * Zoom / 100.0;
    const qreal newFactor = BaseFactor() * percent / 100.0;
    Zoom = percent;

    // The windows' places and sizes before, in the old units.
    std::vector<std::pair<QWidget*, QRect>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        if (!widget->isVisible() || !widget->windowHandle() || type == Qt::Popup || type == Qt::ToolTip)
            continue;
        windows.emplace_back(widget, widget->windowHandle()->geometry());
    }

    PreviousHandler = qInstallMessageHandler(QuietAboutFactor);
    QHighDpiScaling::setGlobalFactor(newFactor);
    qInstallMessageHandler(PreviousHandler);

    for (auto& [widget, place] : windows) {
        QWindow* window = widget->windowHandle();
        // The same size in the new units is the zoomed size on the screen;
        // the top left corner stays on the same screen pixel.
        QRect zoomed((QPointF(place.topLeft()) * oldFactor / newFactor).toPoint(), place.size());
        if (QScreen* screen = window->screen()) {
            const QRect room = screen->availableGeometry();
            if (zoomed.right() > room.right()) zoomed.moveRight(room.right());
            if (zoomed.bottom() > room.bottom()) zoomed.moveBottom(room.bottom());
            if (zoomed.left() < room.left()) zoomed.moveLeft(room.left());
            if (zoomed.top() < room.top()) zoomed.moveTop(room.top());
        }
        window->setGeometry(zoomed);
        // The pixels behind the window are made anew at the new size.
        if (QBackingStore* store = widget->backingStore()) store->resize(widget->size());
        widget->update();
        for (QWidget* child : widget->findChildren<QWidget*>()) child->update();
    }
}

void StepZoom(const TIniFile& file, int direction)
{
    const int percent = direction == 0 ? ZoomDefault : Clamped(Zoom + direction * ZoomStep);
    file.Write(Section, Key, std::to_string(percent));
    if (percent != Zoom) ApplyZoom(percent);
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
