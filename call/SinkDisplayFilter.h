#pragma once

struct _MSFactory;

// Our video display filter, drawn by no window system: it turns each decoded
// picture (YUV420P) into a QImage of a VideoFramePool, at the size the window
// draws it (PictureConverter), and leaves it in the VideoFrameSink whose address
// the call was given as its native video window id. It needs no X server, no
// OpenGL and no thread of its own.
constexpr char SinkDisplayFilterName[] = "DomivoxSinkDisplay";

// Pictures wider or taller than this are dropped before they are converted.
constexpr int MaxDisplayedSide = 4096;

// Makes the filter known to a core's media factory; before linphone_core_start.
void registerSinkDisplayFilter(_MSFactory *factory);
