#pragma once

class QWidget;

// Moves `window` beside `anchor`: on its right, else on its left, else
// under it, wherever the screen has room for the whole window; on a screen
// too small for any, at the screen's right edge.
void PlaceBeside(QWidget* window, const QWidget* anchor);
