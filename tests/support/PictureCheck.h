#pragma once

class QImage;

// A still picture has many colours and is not dark all over; an empty or
// undrawn video area has one.
bool showsAPicture(const QImage &image);

// Whether two pictures show the same scene, whatever their sizes and compression:
// compared in coarse grey blocks.
bool samePicture(const QImage &a, const QImage &b);
