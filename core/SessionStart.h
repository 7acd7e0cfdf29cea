#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class SettingsStore;

// The user's own entry that starts the program with the session: a desktop entry
// in the user's autostart folder on Linux, a value of the registry's Run key on Windows.
class SessionStart
{
    Q_DECLARE_TR_FUNCTIONS(SessionStart)

public:
    // Writes (on) or removes (off) the entry for program; false with a user text in *error.
    static bool apply(bool on, const QString &program, QString *error = nullptr);
    // Whether the user's entry starts the program.
    static bool isOn();
    // Once registered the option is on unless the resident has chosen; while it is on
    // the entry is written again, so that it names the program where it now is.
    static bool applyStored(SettingsStore &settings, bool registered, const QString &program, QString *error = nullptr);

#ifndef Q_OS_WIN
    // "<config>/autostart/domivox.desktop".
    static QString entryPath();
    // The entry's text; hidden, it overrides a same-named entry of the system.
    static QByteArray entryText(const QString &program, bool hidden = false);
    // program as one argument of a desktop entry's Exec key.
    static QString execArgument(const QString &program);
#endif
};
