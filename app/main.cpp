#include "ApplicationVersion.h"
#include "app/ExitCodes.h"
#include "app/InstanceChannel.h"
#include "app/StartChecks.h"
#include "call/LinphoneLogging.h"
#include "controller/UserSettings.h"
#include "core/CallFaultRestart.h"
#include "core/Deployment.h"
#include "core/FreedMemory.h"
#include "core/InstallLayout.h"
#include "core/LanguageList.h"
#include "core/LegacyImport.h"
#include "core/QuitSignals.h"
#include "core/SessionStart.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/SipDataFolder.h"
#include "core/UserTempPath.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QLockFile>
#include <QTextStream>

#include <cstdio>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr char LockFileName[] = "/domivox.lock";
constexpr char ChannelFileName[] = "/domivox.channel";

QString channelPath()
{
    return userTempPath() + QLatin1String(ChannelFileName);
}

// Started again in place after a fault: the lock names this very process, which Qt
// takes for a live other instance.
void removeOwnLockAfterFault(QLockFile &lock)
{
    qint64 pid = 0;
    if (CallFaultRestart::cutCall() && lock.getLockInfo(&pid, nullptr, nullptr)
        && pid == QCoreApplication::applicationPid())
        lock.removeStaleLockFile();
}

// Another instance holds the lock: 1, silently. A folder where no lock can be made
// is a fault of the installation, not a second start.
int takeInstanceLock(std::unique_ptr<QLockFile> &lock)
{
    const QString folder = userTempPath();
    if (folder.isEmpty()) {
        std::fprintf(stderr,
                     "domivox: no private temporary folder: XDG_RUNTIME_DIR \"%s\" is missing or not the user's own\n",
                     qgetenv("XDG_RUNTIME_DIR").constData());
        return ExitCode::InstallationFault;
    }
    const QString path = folder + QLatin1String(LockFileName);
    lock = std::make_unique<QLockFile>(path);
    removeOwnLockAfterFault(*lock);
    if (lock->tryLock(100))
        return 0;
    if (lock->error() == QLockFile::LockFailedError)
        return ExitCode::AnotherInstance;
    std::fprintf(stderr, "domivox: the instance lock %s cannot be made\n", qPrintable(QDir::toNativeSeparators(path)));
    return ExitCode::InstallationFault;
}

bool ownedByUser(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::geteuid();
#else
    Q_UNUSED(info);
    return true; // the temporary folder is the user's own
#endif
}

// A crash or a kill leaves the engine's data folder behind, and so does an engine
// that has not stopped when the program ends. With the lock held no other
// instance of ours uses one; other users' folders are theirs.
void removeSipDataFolders()
{
    const QFileInfoList folders =
        QDir(QDir::tempPath())
            .entryInfoList({QLatin1String(SipDataFolderPrefix) + QLatin1String("??????")},
                           QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot | QDir::CaseSensitive);
    for (const QFileInfo &folder : folders)
        if (ownedByUser(folder))
            QDir(folder.absoluteFilePath()).removeRecursively();
}

void writeVersionFile()
{
    const QString path = InstallLayout::current().versionFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream(&file) << QCoreApplication::applicationVersion();
}

void installStartupLanguage(const SettingsStore &store)
{
    const QString code = store.value(SettingsKey::Lang).toString();
    if (!applyApplicationLanguage(code))
        return;
    // Dates and times too, as in the visits, in the language chosen rather than the system's.
    QLocale::setDefault(QLocale(code));
}
} // namespace

int main(int argc, char *argv[])
{
    FreedMemory::keepThresholdsFixed();
    CallFaultRestart::install(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(ApplicationVersion));
    const StartChecks checks(argc, argv);
    if (const std::optional<int> code = checks.exitCode())
        return *code;
    if (!checks.installationFaults().isEmpty())
        return reportInstallationFault(argc, argv, checks);

    // Windows at the screen's scale (at 200 % they were half-size), images sharp.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    // Ties the windows to the menu entry and its icon where the desktop asks (Wayland's app id).
    QGuiApplication::setDesktopFileName(QLatin1String(DesktopEntryName));
    // Every window's icon (_NET_WM_ICON) unless its form names another: the handset of the menu.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/img/img/ico.png")));
    setDeployment(checks.deployment());

    std::unique_ptr<QLockFile> lock;
    if (const int refused = takeInstanceLock(lock)) {
        // The desktop entry's "Répondre": the running instance answers, this one ends.
        if (refused == ExitCode::AnotherInstance && checks.answerRequested())
            return InstanceChannel::send(channelPath(), InstanceChannel::AnswerRequest) ? ExitCode::Success : refused;
        return refused;
    }

    removeSipDataFolders();
    writeVersionFile();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    routeLinphoneLogToDebug();

    SettingsStore store;
    installStartupLanguage(store);

    if (!store.value(SettingsKey::Import).toBool())
        importLegacySettings(store);

    UserSettings controller;
    if (const std::optional<CallFaultRestart::CutCall> cut = CallFaultRestart::cutCall())
        controller.callCutByFault(cut->visitId);
    InstanceChannel channel;
    if (channel.listen(channelPath()))
        QObject::connect(&channel, &InstanceChannel::answerRequested, &controller, &UserSettings::answerOfferedRing);
    else
        qWarning("domivox: the instance channel %s cannot be opened", qPrintable(channelPath()));
    // Ended by a signal or by the end of the desktop session: calls are hung up
    // and everything is left whole, as when the resident quits.
    QuitSignals quitSignals;
    if (quitSignals.install())
        QObject::connect(&quitSignals, &QuitSignals::received, &controller, &UserSettings::quit);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &controller, &UserSettings::quit);
    controller.show();
    const int status = app.exec();
    removeSipDataFolders();
    return status;
}
