#include "core/WindowPlacement.h"

#include <QtGlobal>

namespace {

// The start of a span of the given length inside [first, first + room): the wanted
// start, moved as little as it takes; the near edge wins when it is too long.
int keepInside(int wanted, int length, int first, int room)
{
    return qMax(first, qMin(wanted, first + room - length));
}

} // namespace

WindowPlacement placeWindow(const QRect &wanted, bool hasPlace, const QSize &minimum, const QRect &available,
                            const QMargins &frame, int scrollBar)
{
    const QSize room = available.marginsRemoved(frame).size().expandedTo(QSize(1, 1));
    const bool taller = minimum.height() > room.height();
    const bool wider = minimum.width() > room.width();
    WindowPlacement placement;
    placement.scrolls = taller || wider;
    const QSize least(minimum.width() + (taller ? scrollBar : 0), minimum.height() + (wider ? scrollBar : 0));
    const QSize size = wanted.size().expandedTo(least).boundedTo(room);

    QPoint place = wanted.topLeft();
    if (!hasPlace)
        place = QPoint(available.left() + available.width() / 2 - size.width() / 2,
                       available.top() + available.height() / 2 - size.height() / 2);
    const QPoint corner(keepInside(place.x() - frame.left(), size.width() + frame.left() + frame.right(),
                                   available.left(), available.width()),
                        keepInside(place.y() - frame.top(), size.height() + frame.top() + frame.bottom(),
                                   available.top(), available.height()));
    placement.geometry = QRect(corner + QPoint(frame.left(), frame.top()), size);
    return placement;
}
