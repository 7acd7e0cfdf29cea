#include "ScreenFit.h"

#include "WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr char ScrollAreaName[] = "screenFitScroll";

// The frame the window manager gave the window, or room for one.
QMargins frameOf(const QWidget *window)
{
    if (window->windowType() == Qt::SplashScreen || window->windowType() == Qt::Popup
        || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    return frame.isNull() ? AssumedWindowFrame : frame;
}

// The window's layout moves into a scroll area that becomes its only content.
void scrollContent(QWidget *window)
{
    if (window->findChild<QScrollArea *>(QLatin1String(ScrollAreaName), Qt::FindDirectChildrenOnly))
        return;
    QLayout *content = window->layout();
    if (!content)
        return;
    auto *inner = new QWidget;
    inner->setLayout(content); // takes the layout and its widgets from the window
    auto *area = new QScrollArea(window);
    area->setObjectName(QLatin1String(ScrollAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
}

class EveryShow : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            ScreenFit::apply(static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void ScreenFit::apply(QWidget *window)
{
    if (QLayout *layout = window->layout())
        layout->activate(); // its minimum for what the window shows now
    // Qt centres a child dialog over its parent: that is its place.
    const bool hasPlace = window->testAttribute(Qt::WA_Moved) || window->parentWidget();
    const WindowPlacement placement = placeWindow(window->geometry(), hasPlace, window->minimumSizeHint(),
                                                  window->screen()->availableGeometry(), frameOf(window));
    if (placement.scrolls) {
        scrollContent(window);
        window->layout()->activate(); // the window's minimum is now the scroll area's
    }
    window->setGeometry(placement.geometry);
}

void ScreenFit::applyOnEveryShow(QWidget *window)
{
    window->installEventFilter(new EveryShow(window));
}
