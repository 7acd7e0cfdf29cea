/*
 * Reads and writes settings through a QSettings object, passing each key through storedKey so that
 * its case does not matter. The program's own store is also kept owner-only, and each sync of it
 * is reported to SettingsSaveWatch; a store over another settings object gets neither. Written
 * values stay pending in Qt until a sync.
 */
#include "core/SettingsStore.h"

#include "core/OwnerOnlyFiles.h"
#include "core/SettingsSaveWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {
// With the name below, this sets the path of the settings file: changing either would leave the
// existing settings behind.
constexpr char Organization[] = "Marvane";
constexpr char Application[] = "Devavavi";

QVariant keyDefault(const SettingsKey::Key &key)
{
    switch (key.type()) {
    case SettingsKey::Key::Boolean:
        return key.defaultNumber() != 0;
    case SettingsKey::Key::Integer:
        return key.defaultNumber();
    case SettingsKey::Key::Text:
        break;
    }
    return QString::fromLatin1(key.defaultText());
}
} // namespace

SettingsStore::SettingsStore()
    : m_settings(openOwn())
    , m_own(true)
{
    // With false, opening a store just to read creates no file; an existing one is still narrowed.
    keepOwnerOnly(m_settings->fileName(), false);
}

std::unique_ptr<QSettings> SettingsStore::openOwn()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(Organization),
                                       QString::fromLatin1(Application));
}

SettingsStore::SettingsStore(std::unique_ptr<QSettings> settings)
    : m_settings(std::move(settings))
{
}

SettingsStore SettingsStore::openLegacy(const QString &organization)
{
    return SettingsStore(
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization, QString()));
}

QString SettingsStore::storedKey(const QString &key) const
{
    // The exact spelling is tried first, and the scan runs only on a miss: with just "lang"
    // stored, "Lang" resolves to "lang". A key found nowhere comes back as given, and setValue
    // then creates it in that spelling.
    if (m_settings->contains(key))
        return key;
    const QStringList keys = m_settings->allKeys();
    for (const QString &existing : keys) {
        if (existing.compare(key, Qt::CaseInsensitive) == 0)
            return existing;
    }
    return key;
}

QVariant SettingsStore::value(const SettingsKey::Key &key) const
{
    return value(key, keyDefault(key));
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings->value(storedKey(key), defaultValue);
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    // The file has to be owner-only before a value can reach it, so this precedes the write; the
    // flag limits it to once per object.
    if (m_own && !m_ownerOnly) {
        keepOwnerOnly(m_settings->fileName(), true);
        m_ownerOnly = true;
    }
    m_settings->setValue(storedKey(key), value);
}

bool SettingsStore::contains(const QString &key) const
{
    return m_settings->contains(storedKey(key));
}

bool SettingsStore::sync()
{
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError) {
        if (m_own)
            SettingsSaveWatch::instance().report(true, folder());
        return true;
    }
    // Another settings object is neither reopened nor reported: openOwn would put the program's
    // own file in its place.
    if (!m_own)
        return false;
    // Qt keeps an error once met, even after later writes succeed. A new object
    // takes over the values still pending (Qt holds them per file, not per object)
    // and says whether they reach the file now.
    std::unique_ptr<QSettings> fresh = openOwn();
    // The old object is released only after the new one has synced, so the pending values have a
    // holder throughout.
    fresh->sync();
    m_settings = std::move(fresh);
    // The status now comes from the new object, free of the old error: a passing failure such as a
    // full disk ends as soon as a write works.
    const bool saved = m_settings->status() == QSettings::NoError;
    SettingsSaveWatch::instance().report(saved, folder());
    return saved;
}

QString SettingsStore::folder() const
{
    return QDir::toNativeSeparators(QFileInfo(m_settings->fileName()).absolutePath());
}
