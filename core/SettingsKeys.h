#pragma once

#include <QString>

namespace SettingsKey {

// A key of the per-user settings store and the value it reads as while absent
// (SettingsStore::value supplies it). Keys are matched regardless of case.
class Key : public QLatin1String
{
public:
    enum Type {
        Text,
        Boolean,
        Integer
    };

    constexpr Key(const char *name, int size, Type type, int number, const char *text)
        : QLatin1String(name, size)
        , m_type(type)
        , m_number(number)
        , m_text(text)
    {
    }

    // For the helpers that take a key's name as a C string.
    constexpr operator const char *() const { return latin1(); }

    constexpr Type type() const { return m_type; }
    // The default of a Boolean or Integer key.
    constexpr int defaultNumber() const { return m_number; }
    // The default of a Text key.
    constexpr const char *defaultText() const { return m_text; }

private:
    Type m_type;
    int m_number;
    const char *m_text;
};

template<int N>
constexpr Key textKey(const char (&name)[N], const char *defaultValue = "")
{
    return Key(name, N - 1, Key::Text, 0, defaultValue);
}

template<int N>
constexpr Key booleanKey(const char (&name)[N], bool defaultValue)
{
    return Key(name, N - 1, Key::Boolean, defaultValue ? 1 : 0, "");
}

template<int N>
constexpr Key integerKey(const char (&name)[N], int defaultValue)
{
    return Key(name, N - 1, Key::Integer, defaultValue, "");
}

// The interface language code. Read as "Lang", written as "lang".
inline constexpr Key Lang = textKey("Lang", "fr");
inline constexpr Key LangWritten = textKey("lang", "fr");
// The older applications' settings were imported once.
inline constexpr Key Import = booleanKey("IMPORT", false);
// The user's e-mail address.
inline constexpr Key Mail = textKey("MAIL");
// The telephone number that the door panel calls.
inline constexpr Key Tel = textKey("TEL");
// The installation identifier, a braced UUID, created on first use (deviceId()).
inline constexpr Key Uuid = textKey("UUID");
// The stored registration situation.
inline constexpr Key Etat = integerKey("ETAT", 0);
// 0 or 1: a call request opens the call window at once. The call request handling
// reads it as an integer (non-zero is on), the options dialog as a boolean.
inline constexpr Key ModeDisplayCall = integerKey("mode_display_call", 0);
// 0 or 1, read as a boolean: the activity log is written.
inline constexpr Key ActiveLogs = booleanKey("C_activeLogs", false);
// The activation code, enciphered (StoredValueCipher text form).
inline constexpr Key Driver = textKey("driver");
// A plain activation code, read only when "driver" is empty.
inline constexpr Key Code = textKey("CODE");
// The SIP engine registers with an authenticated account.
inline constexpr Key Auth = booleanKey("auth", false);

// The days a visit and its still are kept; 0 keeps none (the history is off).
inline constexpr Key HistoryDays = integerKey("history_days", 30);
// Date and time (ISO 8601, UTC): the resident last looked at the visits.
inline constexpr Key HistorySeen = textKey("history_seen");
// The do-not-disturb switch of the tray menu, on until switched off.
inline constexpr Key DoNotDisturb = booleanKey("do_not_disturb", false);
// Rings are silent between "quiet_start" and "quiet_end".
inline constexpr Key QuietHours = booleanKey("quiet_hours", false);
// "HH:mm": the quiet hours, crossing midnight when the end comes first.
inline constexpr Key QuietStart = textKey("quiet_start", "22:00");
inline constexpr Key QuietEnd = textKey("quiet_end", "07:00");
inline constexpr char QuietTimeFormat[] = "HH:mm";
// 0 to 100: the loudness of the ringtone.
inline constexpr Key RingtoneVolume = integerKey("ringtone_volume", 50);
// The sound devices chosen in the options, each by its system identifier
// (AudioDevices); empty for the system's default.
inline constexpr Key RingerDevice = textKey("ringer_device");
inline constexpr Key SpeakerDevice = textKey("speaker_device");
inline constexpr Key MicrophoneDevice = textKey("microphone_device");
// 0 to 100: the loudness of the visitor's voice in a call.
inline constexpr Key CallVolume = integerKey("call_volume", 100);
// The program starts with the user's session; stored true by the first registration.
inline constexpr Key StartWithSession = booleanKey("start_with_session", false);

} // namespace SettingsKey
