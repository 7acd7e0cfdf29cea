#pragma once

class QImage;

// The longest wait for the panel's first picture: about a second here, but 27 s
// was seen under ThreadSanitizer with other tests beside it.
constexpr int PictureTimeoutMs = 60000;

// A still picture has many colours and is not dark all over; an empty or
// undrawn video area has one.
bool showsAPicture(const QImage &image);

// Whether two pictures show the same scene, whatever their sizes and compression:
// compared in coarse grey blocks.
bool samePicture(const QImage &a, const QImage &b);
// The independent panel's test picture: a red, a green and a blue bar side by
// side, wherever and however large it is drawn, whatever the codec's colour shifts.
bool showsColourBars(const QImage &image);
