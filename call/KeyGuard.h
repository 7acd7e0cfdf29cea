#pragma once

#include <QObject>

class QWidget;

// Keeps the keys of a window that opened by itself: until the resident chooses it
// (a click in it, or arm() once they have answered), every key and shortcut meant for
// it is dropped, so that what they were typing in another program never reaches it.
class KeyGuard : public QObject
{
    Q_OBJECT

public:
    explicit KeyGuard(QWidget *window);

    void arm();
    bool armed() const { return m_armed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool inGuardedWindow(QObject *object) const;

    QWidget *m_window;
    bool m_armed = false;
};
