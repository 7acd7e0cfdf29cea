#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the incoming-call popup goes on a screen: centred horizontally, its bottom
// edge 60 pixels above the screen's bottom.
QPoint popupPosition(const QRect &screen, const QSize &frame);
