#pragma once

// A screen position; kept free of any window-system type so that the settings
// can be read and written without one.
struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};
