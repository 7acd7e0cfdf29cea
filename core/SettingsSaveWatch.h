#pragma once

#include <QObject>
#include <QString>

// Hears how each write of the settings went, whichever part made it, so that a
// settings file that stops taking writes is told to the resident once, in one
// place, and again only after writes have worked in between. GUI thread.
class SettingsSaveWatch : public QObject
{
    Q_OBJECT

public:
    static SettingsSaveWatch &instance();

    void report(bool saved, const QString &folder);
    bool failing() const { return m_failing; }

signals:
    // The first failed write since the last one that worked.
    void saveFailed(const QString &folder);

private:
    SettingsSaveWatch() = default;

    bool m_failing = false;
};
