/*
 * Filters the whole application's events, swallowing keys for one window until it is armed; arming
 * is final and removes the filter.
 */
#include "call/KeyGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

KeyGuard::KeyGuard(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // On the application: a shortcut reaches its button without passing the window.
    QCoreApplication::instance()->installEventFilter(this);
}

void KeyGuard::arm()
{
    if (m_armed)
        return;
    m_armed = true;
    QCoreApplication::instance()->removeEventFilter(this);
}

bool KeyGuard::inGuardedWindow(QObject *object) const
{
    // window() leads from a button or other child to its top-level window. Objects that are not
    // widgets are let through.
    const QWidget *widget = qobject_cast<QWidget *>(object);
    return widget && widget->window() == m_window;
}

bool KeyGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (inGuardedWindow(watched))
            arm();
        // The click that arms the guard is not swallowed: it still reaches the button under it.
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return inGuardedWindow(watched);
    default:
        return false;
    }
}
