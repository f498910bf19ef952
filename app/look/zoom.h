#pragma once

#include "resources/controlids.h"

class QKeyEvent;
struct TIniFile;

// The zoom of every window of the program, in percent: fonts and every
// dimension grow together, as with Qt's own scale factor, so the drill window
// and the dialogs keep their proportions at any size. It is kept in the
// settings file ("Zoom" in section "Window").
inline constexpr int ZoomDefault = 100;
inline constexpr int ZoomMinimum = 100;
inline constexpr int ZoomMaximum = 300;
inline constexpr int ZoomStep = 25;

// The stored zoom; a value that is no number, or lies outside the range, is
// brought into it.
int StoredZoom(const TIniFile& file);

// The zoom in force now.
int CurrentZoom();

// Puts the zoom in force at once. The open windows stay where they are on
// the screen, keep everything in them and grow (or shrink) about their top
// left corner, moved only as far as they must to stay on the screen.
void ApplyZoom(int percent);

// One step larger (+1), one step smaller (-1), or the actual size (0); the
// new zoom is stored and put in force.
void StepZoom(const TIniFile& file, int direction);

// The window commands of the zoom, beside the drill window's own.
inline constexpr unsigned CmZoomIn = Ids::ZoomIn;
inline constexpr unsigned CmZoomOut = Ids::ZoomOut;
inline constexpr unsigned CmActualSize = Ids::ActualSize;

// The command of a zoom key, 0 for any other key: Ctrl++ (also Ctrl+= on the
// same key, and the keypad's plus), Ctrl+- and Ctrl+0. These characters lie
// on the same keys in the Latin and the Cyrillic layout.
unsigned ZoomKeyCommand(const QKeyEvent* key);
