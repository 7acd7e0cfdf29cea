#pragma once

#include <QList>

// The video display filter of the library for the call window on X11. Both
// draw into the window we give: MSX11Video through XVideo, MSGLXVideo through
// OpenGL. MSGLXVideo keeps the GL contexts of every call it drew (15 to 20 MiB
// a call with Mesa), so it is taken only where MSX11Video cannot draw.

// An XVideo adaptor of the X server, as far as MSX11Video cares.
struct XVideoAdaptor {
    bool takesImages = false; // an input adaptor that takes client images
    unsigned long ports = 0;
    bool planarYv12 = false; // among its image formats: the only one MSX11Video uses
};

// What the X server offers MSX11Video: it needs shared memory images (MIT-SHM)
// and an adaptor taking planar YV12 images. Xvfb has the XVideo extension but no adaptor.
struct XVideoSupport {
    bool sharedMemory = false;
    QList<XVideoAdaptor> adaptors;
};

const char *videoDisplayFilterFor(const XVideoSupport &support);

// Asks the X server of $DISPLAY; nothing (no adaptor) when it cannot be reached.
XVideoSupport queryXVideoSupport();

// videoDisplayFilterFor the X server of $DISPLAY, asked once per process: it
// does not change while the program runs.
const char *videoDisplayFilter();
