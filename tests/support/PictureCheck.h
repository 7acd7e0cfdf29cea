#pragma once

class QImage;

// A still picture has many colours and is not dark all over; an empty or
// undrawn video area has one.
bool showsAPicture(const QImage &image);
