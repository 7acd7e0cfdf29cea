#include "controller/PopupPlacement.h"

namespace {
constexpr int BottomMargin = 60;
}

QPoint popupPosition(const QRect &screen, const QSize &frame)
{
    // Relative to the screen's own corner, so that a primary screen that does not
    // sit at the desktop origin still gets the popup.
    return {screen.left() + screen.width() / 2 - frame.width() / 2,
            screen.top() + screen.height() - frame.height() - BottomMargin};
}
