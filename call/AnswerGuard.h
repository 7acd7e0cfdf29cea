#pragma once

struct _MSFactory;

// Refuses, before the library's offer-answer engine looks at them, the other side's
// media lines that list a dynamic payload type without its rtpmap line. The
// offer-answer providers of H.264 (mediastreamer2) and of "red" (liblinphone),
// 5.1, read the name of every payload type on such a line and crash on the
// unnamed one (a NULL passed to strcasecmp). Each codec with a provider of its own
// gets ours in front of it; the codecs without one are matched by the library's
// generic code, which skips unnamed payload types by itself.

// Puts the guard in front of the factory's providers; call once the core exists.
void guardOfferAnswer(_MSFactory *factory);

// Whether an answer to our offer was refused on this thread since the last call.
bool takeRefusedAnswer();
