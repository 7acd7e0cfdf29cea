#pragma once

#include "Deployment.h"
#include "SettingsStore.h"
#include "dialog_error.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>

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

inline void clearStore()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Marvane"), QStringLiteral("Devavavi"));
    settings.clear();
    settings.sync();
}

inline QVariant storedValue(const char *key)
{
    SettingsStore store;
    store.sync();
    return store.value(QLatin1String(key));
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
