#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP (a log-out or shutdown, kill, Ctrl-C, a
// closed terminal) into a Qt signal delivered by the event loop, so that the
// program hangs up its calls and quits as from its menu rather than dying in
// mid-call. The handler only writes the signal's number into a pipe. On Windows
// nothing is caught: the program has no console whose control events would
// come, and the end of the session reaches it through Qt's session management.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

    // Catches the signals from now on; false when that is impossible here.
    bool install();

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *notifier = nullptr;
};
