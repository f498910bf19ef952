#pragma once

#include <QtGlobal>

#include "resources/controlids.h"

class QKeyEvent;
class QWidget;
struct TIniFile;

// The zoom of every window of the program, in percent: the program fonts
// grow, and every window lays itself out again in them, its pixel
// dimensions grown by the same factor, so the drill window and the dialogs
// keep their proportions at any size. It is kept in the settings file
// ("Zoom" in section "Window").
inline constexpr int ZoomDefault = 100;
inline constexpr int ZoomMinimum = 100;
inline constexpr int ZoomMaximum = 300;
inline constexpr int ZoomStep = 25;

// The stored zoom; a value that is no number, or lies outside the range, is
// brought into it.
int StoredZoom(const TIniFile& file);

// The zoom in force now.
int CurrentZoom();
// A length of the window layouts at the actual size, zoomed.
int Zoomed(int pixels);
qreal ZoomFactor();

// A window that lays itself out anew when the zoom changes. The zoom
// calls it on every shown top-level window that is one.
class TZoomedWindow {
public:
    // The fonts are zoomed already; the window takes them and sizes itself.
    virtual void ZoomChanged() = 0;

protected:
    ~TZoomedWindow() = default;
};

// Puts the zoom in force at once: the fonts and every open window. The
// windows keep their top-left corners, unless a grown window would leave
// its screen: it is then moved just as far as it must to stay on it.
void ApplyZoom(int percent);

// One step larger (+1), one step smaller (-1), or the actual size (0); the
// new zoom is stored and put in force. A step up that would make `window`
// (the one the learner zooms) larger than its screen is not taken; the
// other windows fit themselves in (see FitsScreen).
void StepZoom(const TIniFile& file, int direction, QWidget* window);

// Whether `window`, as laid out now, fits its screen with its frame.
bool FitsScreen(const QWidget* window);

// Brings the zoom down, step by step, until `window` fits its screen (a
// table with wide translations, say); the stored zoom stays as chosen.
void FitZoomTo(QWidget* window);

// Moves `window` just as far as it must to lie wholly on its screen.
void KeepOnScreen(QWidget* window);

// The window commands of the zoom, beside the drill window's own.
inline constexpr unsigned CmZoomIn = Ids::ZoomIn;
inline constexpr unsigned CmZoomOut = Ids::ZoomOut;
inline constexpr unsigned CmActualSize = Ids::ActualSize;

// The command of a zoom key, 0 for any other key: Ctrl++ (also Ctrl+= on the
// same key, and the keypad's plus), Ctrl+- and Ctrl+0. These characters lie
// on the same keys in the Latin and the Cyrillic layout.
unsigned ZoomKeyCommand(const QKeyEvent* key);
