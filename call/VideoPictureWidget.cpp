#include "call/VideoPictureWidget.h"

#include "call/VideoFrameSink.h"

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
    frame = frameSink->takeFrameForDisplay();
    update();
}

void VideoPictureWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (frame.isNull()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, waitingText());
        return;
    }
    const QSize fitted = frame.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect area(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(area, frame);
    if (!framePainted) {
        framePainted = true;
        // When the resident first sees the visitor: a mark for the timings.
        qDebug() << "First video frame painted";
    }
}

void VideoPictureWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        update();
    QWidget::changeEvent(event);
}
