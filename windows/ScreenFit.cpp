#include "windows/ScreenFit.h"

#include "core/WindowPlacement.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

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
    if (window->findChild<QScrollArea *>(QLatin1String(ScreenFit::ScrollAreaName), Qt::FindDirectChildrenOnly))
        return;
    QLayout *content = window->layout();
    if (!content)
        return;
    // A move hides a widget, and Qt would show it again only after this show event.
    QList<QWidget *> shown = window->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    shown.erase(std::remove_if(shown.begin(), shown.end(), [](QWidget *w) { return w->isHidden(); }), shown.end());
    auto *inner = new QWidget;
    inner->setLayout(content); // takes the layout and its widgets from the window
    auto *area = new QScrollArea(window);
    area->setObjectName(QLatin1String(ScreenFit::ScrollAreaName));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    area->show();
    for (QWidget *widget : qAsConst(shown))
        if (widget->parentWidget() == inner)
            widget->show();
}

// Fits the window it watches at each of its show events.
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
    const bool moved = window->testAttribute(Qt::WA_Moved);
    // One on the screen already (a warning whose text grew) stays where it is.
    const bool placed = moved || (window->windowHandle() && window->windowHandle()->isVisible());
    QRect wanted = window->geometry();
    // A window with a parent (the keypad) belongs over it, as Qt centres a dialog.
    if (!placed && window->parentWidget())
        wanted.moveCenter(window->parentWidget()->window()->geometry().center());
    const WindowPlacement placement = placeWindow(wanted, placed || window->parentWidget(), window->minimumSizeHint(),
                                                  window->screen()->availableGeometry(), frameOf(window),
                                                  window->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (placement.scrolls) {
        scrollContent(window);
        window->layout()->activate(); // the window's minimum is now the scroll area's
    }
    window->setGeometry(placement.geometry);
    // Placed here, not by its caller: the next showing places it afresh, as Qt does a dialog.
    window->setAttribute(Qt::WA_Moved, moved);
}

void ScreenFit::applyOnEveryShow(QWidget *window)
{
    window->installEventFilter(new EveryShow(window));
}
