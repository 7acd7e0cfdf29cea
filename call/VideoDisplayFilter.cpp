/*
 * Picks the display filter from what the X server reports. queryXVideoSupport opens its own
 * connection, copies the shared memory and adaptor facts into plain values and closes it;
 * videoDisplayFilterFor then decides on those values alone, without a display. A server that
 * cannot be reached or a query that fails leaves the values at their defaults, which lead to
 * OpenGL.
 */
#include "VideoDisplayFilter.h"

#include <QDebug>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xvlib.h>

#include <cstring>

namespace {
constexpr char XVideoFilter[] = "MSX11Video";
constexpr char OpenGlFilter[] = "MSGLXVideo";
constexpr char Yv12[] = "YV12";

bool listsPlanarYv12(Display *display, const XvAdaptorInfo &adaptor)
{
    int count = 0;
    XvImageFormatValues *formats = XvListImageFormats(display, adaptor.base_id, &count);
    bool found = false;
    // Compares the id's bytes as they lie in memory, without the literal's ending zero: on a
    // little-endian machine YV12 is 0x32315659.
    for (int i = 0; i < count && !found; ++i)
        found = formats[i].format == XvPlanar && std::memcmp(&formats[i].id, Yv12, 4) == 0;
    if (formats)
        XFree(formats);
    return found;
}

QList<XVideoAdaptor> adaptorsOf(Display *display)
{
    unsigned int version, release, request, event, error;
    if (XvQueryExtension(display, &version, &release, &request, &event, &error) != Success)
        return {};
    unsigned int count = 0;
    XvAdaptorInfo *infos = nullptr;
    if (XvQueryAdaptors(display, DefaultRootWindow(display), &count, &infos) != Success)
        return {};
    QList<XVideoAdaptor> adaptors;
    for (unsigned int i = 0; i < count; ++i) {
        XVideoAdaptor adaptor;
        // Both bits are needed: an input adaptor may take other sources than client images.
        adaptor.takesImages = (infos[i].type & XvInputMask) && (infos[i].type & XvImageMask);
        adaptor.ports = infos[i].num_ports;
        adaptor.planarYv12 = adaptor.takesImages && listsPlanarYv12(display, infos[i]);
        adaptors.append(adaptor);
    }
    XvFreeAdaptorInfo(infos);
    return adaptors;
}
} // namespace

const char *videoDisplayFilterFor(const XVideoSupport &support)
{
    if (!support.sharedMemory)
        return OpenGlFilter;
    // One adaptor must meet all three conditions: what two adaptors offer separately does not add
    // up.
    for (const XVideoAdaptor &adaptor : support.adaptors)
        if (adaptor.takesImages && adaptor.ports > 0 && adaptor.planarYv12)
            return XVideoFilter;
    return OpenGlFilter;
}

XVideoSupport queryXVideoSupport()
{
    XVideoSupport support;
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return support;
    support.sharedMemory = XShmQueryExtension(display);
    support.adaptors = adaptorsOf(display);
    XCloseDisplay(display);
    return support;
}

const char *videoDisplayFilter()
{
    // Initialised by the first caller, even with several threads; the pointer stays valid because
    // it names a constant array.
    static const char *const filter = [] {
        const char *chosen = videoDisplayFilterFor(queryXVideoSupport());
        qDebug() << "Video display filter" << chosen;
        return chosen;
    }();
    return filter;
}
