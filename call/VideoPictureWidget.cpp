#include "call/VideoPictureWidget.h"

#include "call/VideoFrameSink.h"
#include "core/LogCategories.h"

#include <QDebug>
#include <QEvent>
#include <QPainter>

VideoPictureWidget::VideoPictureWidget(QWidget *parent)
    : QWidget(parent)
    , frameSink(std::make_shared<VideoFrameSink>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The video thread only posts: the frame is taken and painted on the GUI thread.
    // By name, so that Qt itself makes the posted call (ThreadSanitizer cannot see
    // the lock of Qt's event queue, which hands it over).
    frameSink->setNotifier([this] { QMetaObject::invokeMethod(this, "showLatestFrame", Qt::QueuedConnection); });
}

VideoPictureWidget::~VideoPictureWidget()
{
    // The filter may keep the sink after this widget: no notice may reach it any more.
    frameSink->setNotifier({});
    // Frames put but never painted were replaced by newer ones before the window could.
    if (framesPainted > 0)
        qCDebug(lcCall) << "Video frames painted:" << framesPainted << "of" << frameSink->frameCount();
}

std::shared_ptr<VideoFrameSink> VideoPictureWidget::sink() const
{
    return frameSink;
}

QString VideoPictureWidget::waitingText()
{
    return tr("En attente de l'image");
}

void VideoPictureWidget::showLatestFrame()
{
    const QSize before = pictureSize;
    VideoFrameSink::DisplayFrame shown = frameSink->takeFrameForDisplay();
    frame = std::move(shown.image);
    pictureSize = shown.pictureSize;
    frameIsNew = true;
    if (!frame.isNull())
        emit frameShown();
    // The bars stay as they are while the size does.
    if (pictureSize == before)
        update(pictureArea());
    else
        update();
}

QRect VideoPictureWidget::pictureArea() const
{
    const QSize fitted = pictureSize.scaled(size(), Qt::KeepAspectRatio);
    return {QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted};
}

// Said as it is painted, which follows every change of size and of screen.
void VideoPictureWidget::tellDisplaySize(QSize area)
{
    const QSize devicePixels = area * devicePixelRatioF();
    if (pictureSize == toldPictureSize && devicePixels == toldDisplaySize)
        return;
    toldPictureSize = pictureSize;
    toldDisplaySize = devicePixels;
    frameSink->setDisplaySize(pictureSize, devicePixels);
}

void VideoPictureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (frame.isNull()) {
        painter.fillRect(rect(), Qt::black);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, waitingText());
        return;
    }
    const QRect area = pictureArea();
    for (const QRect &bar : QRegion(rect()).subtracted(area))
        painter.fillRect(bar, Qt::black);
    // Pixel for pixel (on the screen's own pixels) needs no filtering.
    if (area.size() * devicePixelRatioF() != frame.size())
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, frame);
    tellDisplaySize(area.size());
    if (!frameIsNew)
        return;
    frameIsNew = false;
    if (++framesPainted == 1)
        // When the resident first sees the visitor: a mark for the timings.
        qCDebug(lcCall) << "First video frame painted";
}

void VideoPictureWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}
