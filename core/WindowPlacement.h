#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// Where a window goes on a screen and at what size, in the screen's own
// (scaled) pixels: no widgets needed, so that every shape of screen can be tried.
struct WindowPlacement
{
    // The window's own area, without the window manager's frame.
    QRect geometry;
    // Even its minimum does not fit: its content has to scroll.
    bool scrolls = false;
};

// Room for the window manager's frame around a window that has none to measure
// yet (before its first showing, or with no window manager at all).
constexpr QMargins AssumedWindowFrame(8, 40, 8, 8);

// The window at the size it asks for (wanted's size) as far as the available area,
// frame included, allows it, never below its minimum unless even that does not fit;
// at wanted's place, or centred when it has none, moved only as far as it takes
// to lie wholly on the available area. A content that scrolls one way gets room
// for the scroll bar (scrollBar pixels) the other way, where there is some.
WindowPlacement placeWindow(const QRect &wanted, bool hasPlace, const QSize &minimum, const QRect &available,
                            const QMargins &frame, int scrollBar);
