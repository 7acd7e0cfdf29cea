#include "Deployment.h"
#include "LanguageList.h"
#include "LegacyImport.h"
#include "LinphoneLogging.h"
#include "SettingsKeys.h"
#include "SettingsStore.h"
#include "UserSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTextStream>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {
constexpr char ApplicationVersion[] = "2.24";
constexpr char LockFileName[] = "/domivox.lock";
constexpr char VersionFileName[] = "/version";
constexpr char DeploymentFileName[] = "/deployment.ini";
constexpr int ExitAnotherInstance = 1;
constexpr int ExitInstallationFault = 2;

bool loadInstallation()
{
    Deployment loaded;
    QString error;
    if (!loadDeployment(QCoreApplication::applicationDirPath() + QLatin1String(DeploymentFileName), &loaded, &error)) {
        std::fprintf(stderr, "domivox: installation fault: %s\n", qPrintable(error));
        return false;
    }
    setDeployment(loaded);
    return true;
}

void writeVersionFile()
{
    QFile file(QCoreApplication::applicationDirPath() + QLatin1String(VersionFileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream(&file) << QCoreApplication::applicationVersion();
}

void installStartupTranslator(QTranslator &translator, const SettingsStore &store)
{
    const QString code = store.value(SettingsKey::Lang, QLatin1String(SettingsKey::LangDefault)).toString();
    if (translator.load(QStringLiteral("lang_%1").arg(code), translationFolder() + QLatin1Char('/')))
        QCoreApplication::installTranslator(&translator);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QLatin1String(ApplicationVersion));

    if (!loadInstallation())
        return ExitInstallationFault;

    auto lock = std::make_unique<QLockFile>(QDir::tempPath() + QLatin1String(LockFileName));
    if (!lock->tryLock(100))
        return ExitAnotherInstance;

    writeVersionFile();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    routeLinphoneLogToDebug();

    SettingsStore store;
    QTranslator translator;
    installStartupTranslator(translator, store);

    if (!store.value(SettingsKey::Import, false).toBool())
        importLegacySettings(store);

    UserSettings controller;
    controller.show();
    return app.exec();
}
