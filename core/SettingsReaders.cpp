/*
 * Turns stored settings into values ready for use: the installation identifier, the SIP name and
 * password, and volumes kept within range.
 */
#include "core/SettingsReaders.h"

#include "core/Deployment.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/StoredValueCipher.h"

#include <QUuid>

QString deviceId()
{
    SettingsStore store;
    if (!store.contains(SettingsKey::Uuid))
        store.setValue(SettingsKey::Uuid, QUuid::createUuid().toString());
    return store.value(SettingsKey::Uuid).toString();
}

QString sipUserName()
{
    const SettingsStore store;
    const QString tel = store.value(SettingsKey::Tel).toString();
    const QString uuid = store.value(SettingsKey::Uuid).toString();
    // Position 1 skips the opening brace: "{1a2b3c4d-..." gives "1a2b", and a TEL of 0123 then
    // makes "0123_1a2b". No identifier is created here, so before deviceId has stored one the name
    // ends at the underscore.
    return tel + QLatin1Char('_') + uuid.mid(1, 4);
}

QString sipPassword()
{
    StoredValueCipher cipher(deployment().cipherKey);
    return cipher.decryptToText(SettingsStore().value(SettingsKey::Driver).toString());
}

namespace {
int storedVolume(const SettingsKey::Key &key)
{
    bool isNumber = false;
    const int volume = SettingsStore().value(key).toInt(&isNumber);
    // A stored 150 reads as 100 and -5 as 0, while "abc" gives the key's default.
    return isNumber ? qBound(0, volume, 100) : key.defaultNumber();
}
} // namespace

int ringtoneVolume()
{
    return storedVolume(SettingsKey::RingtoneVolume);
}

int callVolume()
{
    return storedVolume(SettingsKey::CallVolume);
}
