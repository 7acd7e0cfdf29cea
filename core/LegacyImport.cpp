#include "core/LegacyImport.h"

#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"

namespace {
constexpr char FirstLegacyOrganization[] = "PortheliaInterCom";
constexpr char SecondLegacyOrganization[] = "Vestiboard";

void copyIfPresent(const SettingsStore &from, SettingsStore &to, const SettingsKey::Key &key)
{
    // Only a value that is there: "ETAT" would otherwise copy its default.
    if (!from.contains(key))
        return;
    const QString text = from.value(key).toString();
    if (!text.isEmpty())
        to.setValue(key, text);
}
} // namespace

void importLegacySettings(SettingsStore &store)
{
    const SettingsStore first = SettingsStore::openLegacy(QLatin1String(FirstLegacyOrganization));
    const SettingsStore second = SettingsStore::openLegacy(QLatin1String(SecondLegacyOrganization));

    for (const SettingsKey::Key &key : {SettingsKey::Mail, SettingsKey::Tel, SettingsKey::Uuid, SettingsKey::Etat})
        copyIfPresent(first, store, key);
    // Both applications share the cipher and its key: the value is copied as it is.
    copyIfPresent(second, store, SettingsKey::Driver);

    store.setValue(SettingsKey::Import, true);
}
