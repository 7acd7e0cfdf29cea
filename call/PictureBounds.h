#pragma once

#include <QString>

#include <linphone/core.h>

// The largest picture the call window shows, which is what the panel is asked to
// send, and the width a visit's still is kept at.
namespace PictureBounds {
constexpr int ShownWidth = 1280;
constexpr int ShownHeight = 720;
constexpr int ShownFrameRate = 30;
constexpr int StillWidth = 1280;

// The receiving parameters of a video codec with the shown size in them: VP8's
// max-fs (in 16x16 macroblocks) and max-fr, H.264's level (3.1: 1280x720 at 30
// frames a second); other codecs' parameters as they are.
QString receivingParameters(const QString &mimeType, const QString &parameters);

// Puts the shown size in the core's video codecs, so that every offer carries it.
// The library (5.1) writes no imageattr line.
void offerShownSize(LinphoneCore *core);

// Scales a still down to StillWidth, in place, when it is wider; the file is left
// as it is when it cannot be read. Reads only a scaled picture: a huge still costs
// little memory.
bool limitStillWidth(const QString &path);
} // namespace PictureBounds
