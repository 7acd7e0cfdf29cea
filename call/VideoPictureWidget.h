#pragma once

#include <QImage>
#include <QWidget>

#include <memory>

class VideoFrameSink;

// The door panel's picture in the call window: the latest frame of its sink,
// scaled to the widget with its aspect ratio kept (black bars), at the screen's
// full resolution; until the first frame, a notice that the picture is awaited.
// A new frame of the same size repaints the picture's area only. The area's
// size goes to the sink, so that the display filter converts the next
// pictures at that size and they are drawn pixel for pixel.
class VideoPictureWidget : public QWidget
{
    Q_OBJECT

public:
    explicit VideoPictureWidget(QWidget *parent = nullptr);
    ~VideoPictureWidget() override;

    // For the engine, which hands it to the call's display filter.
    std::shared_ptr<VideoFrameSink> sink() const;
    static QString waitingText();

signals:
    // A new picture from the panel is about to be painted.
    void frameShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void showLatestFrame();

private:
    QRect pictureArea() const;
    void tellDisplaySize(QSize area);

    const std::shared_ptr<VideoFrameSink> frameSink;
    // The latest picture, scaled to the area it is drawn in or at the panel's size.
    QImage frame;
    QSize pictureSize;
    // What the sink was last told.
    QSize toldPictureSize;
    QSize toldDisplaySize;
    bool frameIsNew = false;
    int framesPainted = 0;
};
