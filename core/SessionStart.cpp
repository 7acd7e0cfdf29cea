/*
 * Keeps the entry that starts the program with the session: a registry value on Windows, a desktop
 * entry elsewhere. applyStored settles the stored option and, when it is on, calls apply, which
 * writes the entry again. isOn looks at the entry itself, not at the option, so the two can
 * differ. On the desktop entry side, apply writes the text built by entryText to entryPath.
 */
#include "core/SessionStart.h"

#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace {
#ifdef Q_OS_WIN
constexpr char RunKey[] = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char RunValue[] = "Domivox";
#else
constexpr char EntryName[] = "autostart/domivox.desktop";
// Written by entryText and searched for by isOn, so both depend on this exact spelling.
constexpr char HiddenLine[] = "Hidden=true";

// An entry of the system's own configuration folders under the same name.
bool systemEntryExists()
{
    // The search covers the user's own configuration folder too, so the user's entry has to be
    // left out of the count.
    const QStringList all = QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, QLatin1String(EntryName));
    return std::any_of(all.begin(), all.end(), [](const QString &path) { return path != SessionStart::entryPath(); });
}
#endif
} // namespace

bool SessionStart::applyStored(SettingsStore &settings, bool registered, const QString &program, QString *error)
{
    // Only an absent option is filled in: a stored false is the resident's choice and survives
    // later registrations.
    if (registered && !settings.contains(SettingsKey::StartWithSession))
        settings.setValue(SettingsKey::StartWithSession, true);
    if (!settings.value(SettingsKey::StartWithSession).toBool())
        return true;
    return apply(true, program, error);
}

#ifdef Q_OS_WIN

bool SessionStart::apply(bool on, const QString &program, QString *error)
{
    QSettings run(QLatin1String(RunKey), QSettings::NativeFormat);
    // The quotes keep a path with spaces together as one program name.
    if (on)
        run.setValue(QLatin1String(RunValue), QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"'));
    else
        run.remove(QLatin1String(RunValue));
    // Sends the change to the registry now, so that the status read next tells how it went.
    run.sync();
    if (run.status() == QSettings::NoError)
        return true;
    if (error)
        *error = tr("Le démarrage avec la session ne peut pas être modifié dans le registre.");
    return false;
}

bool SessionStart::isOn()
{
    return QSettings(QLatin1String(RunKey), QSettings::NativeFormat).contains(QLatin1String(RunValue));
}

#else

QString SessionStart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + QLatin1String(EntryName);
}

QString SessionStart::execArgument(const QString &program)
{
    // Quoted as the desktop entry rules ask, then escaped once more as a string value.
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // This must follow the loop, whose added backslashes are doubled as well: a dollar sign ends
    // up behind two backslashes, and a single backslash becomes four.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // A lone percent sign would start a field code in an Exec key; doubled, it stands for itself.
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray SessionStart::entryText(const QString &program, bool hidden)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Domivox\n"
                                  "Comment=Answer the door panel of the building intercom on this PC\n"
                                  "Comment[fr]=Répondre à la platine de l'interphone de l'immeuble sur ce PC\n"
                                  "Exec=%1\n"
                                  "Terminal=false\n"
                                  "StartupNotify=false\n")
                       .arg(execArgument(program));
    if (hidden)
        text += QLatin1String(HiddenLine) + QLatin1Char('\n');
    return text.toUtf8();
}

bool SessionStart::apply(bool on, const QString &program, QString *error)
{
    const QString path = entryPath();
    // With a system entry of the same name, removing the user's file would let that entry start
    // the program, so a hidden one is written over it instead.
    const bool hide = !on && systemEntryExists();
    bool done = false;
    if (on || hide) {
        // The folder must exist before the save file opens in it. Each step runs only if the one
        // before worked, and without the commit an earlier entry stays as it was.
        QSaveFile file(path);
        done = QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
               && file.write(entryText(program, hide)) >= 0 && file.commit();
    } else {
        // Switching off what is not there counts as done.
        done = !QFile::exists(path) || QFile::remove(path);
    }
    if (!done && error)
        *error = tr("L'entrée de démarrage avec la session « %1 » ne peut pas être modifiée.")
                     .arg(QDir::toNativeSeparators(path));
    return done;
}

bool SessionStart::isOn()
{
    QFile file(entryPath());
    // A missing file means off, and so does the hidden entry that apply writes to mask the
    // system's.
    return file.open(QIODevice::ReadOnly) && !file.readAll().contains(HiddenLine);
}

#endif
