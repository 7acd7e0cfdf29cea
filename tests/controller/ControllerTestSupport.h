#pragma once

#include "controller/UserSettings.h"
#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/VisitHistory.h"
#include "server/websocket.h"
#include "tests/support/TestCertificates.h"
#include "windows/dialog_error.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

// The operator's deployment as the tests see it; caFile is trusted for the link.
inline void setTestDeployment(const QString &caFile = QString())
{
    Deployment d;
    d.websocketProduction = QStringLiteral("localhost");
    d.websocketTest = QStringLiteral("localhost");
    d.operatorDomain = QStringLiteral("operateur.example");
    d.operatorWebSite = QStringLiteral("https://www.operateur.example/aide");
    d.setupDownload = QStringLiteral("https://www.operateur.example/setup.exe");
    d.extraCaCertificates = caFile;
    d.cipherKey = 0x0123456789ABCDEFULL;
    setDeployment(d);
}

// A test build (its server on port 9444) that trusts the tests' own certificate
// authority: what the tests of a real link set up before their first controller.
// The certificates serve the test's servers too; check isValid().
inline std::unique_ptr<TestCertificates> startTestBuild()
{
    QCoreApplication::setApplicationVersion(QStringLiteral("2.25"));
    auto certificates = std::make_unique<TestCertificates>();
    if (certificates->isValid())
        setTestDeployment(certificates->caFile());
    return certificates;
}

inline void clearStore()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marvane"),
                       QStringLiteral("Devavavi"));
    settings.clear();
    settings.sync();
    // The visits too: a start shows the missed ones not looked at yet.
    VisitHistory().clear();
}

// Writes one value through a store of its own, flushed at once.
inline void store(const SettingsKey::Key &key, const QVariant &value)
{
    SettingsStore s;
    s.setValue(key, value);
    s.sync();
}

inline QVariant storedValue(const char *key)
{
    SettingsStore store;
    store.sync();
    return store.value(QLatin1String(key));
}

// Whether the controller holds a connected link to the server.
// How many of the messages received are of that type.
inline int count(const QStringList &received, const char *type)
{
    const QString member = QStringLiteral("\"type\": \"%1\"").arg(QLatin1String(type));
    return int(std::count_if(received.cbegin(), received.cend(), [&](const QString &m) { return m.contains(member); }));
}

inline bool linked(UserSettings &controller)
{
    const auto links = controller.findChildren<websocket *>();
    return std::any_of(links.cbegin(), links.cend(), [](websocket *l) { return l->isValid(); });
}

// The controller window after login: hidden behind the tray icon, or only
// minimised where there is no system tray (the offscreen platform has none).
inline bool putAway(const QWidget &window)
{
    return !window.isVisible() || window.isMinimized();
}

inline dialog_error *warningWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *warning = qobject_cast<dialog_error *>(w))
            return warning;
    }
    return nullptr;
}

inline QString warningText()
{
    dialog_error *warning = warningWindow();
    return warning ? warning->findChild<QLabel *>(QStringLiteral("Message"))->text() : QString();
}

// Runs f inside the application's event loop; returns 0 when f quit the
// application, 1 otherwise. (A quit outside exec() would stop every later
// event loop of the test at once.)
inline int quitsApplication(const std::function<void()> &f)
{
    QTimer::singleShot(0, qApp, [&] {
        f();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    });
    return QCoreApplication::exec();
}

// A registered client's store, as at any start after the registration.
inline void storeRegisteredClient()
{
    SettingsStore store;
    store.setValue(SettingsKey::Etat, 4);
    store.setValue(SettingsKey::Tel, QStringLiteral("0611223344"));
    store.setValue(SettingsKey::Mail, QStringLiteral("a@b.example"));
}
