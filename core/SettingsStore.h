#pragma once

#include "core/SettingsKeys.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>

// The per-user settings store. Keys match regardless of case on every platform,
// as the Windows INI store does, while the file keeps Qt's INI format: a key is
// looked up among the existing keys before each read and write.
// Each object belongs to one thread; open one per user of the store.
class SettingsStore
{
public:
    SettingsStore();
    // A store over another settings object (the legacy stores).
    explicit SettingsStore(std::unique_ptr<QSettings> settings);

    // The value stored under a key of the table, or its default while it is absent.
    QVariant value(const SettingsKey::Key &key) const;
    // By name, with the caller's default: the program reads through the table, the
    // tests also read the file as it stands.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    // Writes what is pending; false when it did not reach the file (a read-only or
    // full folder). The values stay in memory and the next sync tries again; the file
    // keeps what it held before. Of the program's own store, told to SettingsSaveWatch.
    bool sync();
    // The folder of the file, as the user's system writes it (for messages).
    QString folder() const;

    // The legacy stores of the older applications: native format, user scope,
    // organisation-wide.
    static SettingsStore openLegacy(const QString &organization);

private:
    QString storedKey(const QString &key) const;
    static std::unique_ptr<QSettings> openOwn();

    std::unique_ptr<QSettings> m_settings;
    // The program's own store (not a legacy one), made owner-only at its first write.
    bool m_own = false;
    bool m_ownerOnly = false;
};
