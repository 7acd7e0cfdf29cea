#pragma once

// Every key of the per-user settings store, with its type and default beside it.
// Keys are matched regardless of case (see SettingsStore).
namespace SettingsKey {

// text, default "fr": the interface language code. Read as "Lang", written as "lang".
inline constexpr char Lang[] = "Lang";
inline constexpr char LangWritten[] = "lang";
inline constexpr char LangDefault[] = "fr";
// boolean, default false: the older applications' settings were imported once.
inline constexpr char Import[] = "IMPORT";
// text, default empty: the user's e-mail address.
inline constexpr char Mail[] = "MAIL";
// text, default empty: the telephone number that the door panel calls.
inline constexpr char Tel[] = "TEL";
// text, created on first use: the installation identifier, a braced UUID.
inline constexpr char Uuid[] = "UUID";
// integer, default 0: the stored registration situation.
inline constexpr char Etat[] = "ETAT";
// integer 0 or 1, default 0: a call request opens the call window at once.
inline constexpr char ModeDisplayCall[] = "mode_display_call";
// integer 0 or 1, read as a boolean, default false: the activity log is written.
inline constexpr char ActiveLogs[] = "C_activeLogs";
// text, default empty: the activation code, enciphered (StoredValueCipher text form).
inline constexpr char Driver[] = "driver";
// text, default empty: a plain activation code, read only when "driver" is empty.
inline constexpr char Code[] = "CODE";
// boolean, default false: the SIP engine registers with an authenticated account.
inline constexpr char Auth[] = "auth";

// integer, default 30: the days a visit and its still are kept; 0 keeps none.
inline constexpr char HistoryDays[] = "history_days";
inline constexpr int HistoryDaysDefault = 30;
// date and time (ISO 8601, UTC), default none: the resident last looked at the visits.
inline constexpr char HistorySeen[] = "history_seen";
// boolean, default false: the do-not-disturb switch of the tray menu, on until switched off.
inline constexpr char DoNotDisturb[] = "do_not_disturb";
// boolean, default false: rings are silent between "quiet_start" and "quiet_end".
inline constexpr char QuietHours[] = "quiet_hours";
// text "HH:mm", defaults 22:00 and 07:00: the quiet hours, crossing midnight when the end comes first.
inline constexpr char QuietStart[] = "quiet_start";
inline constexpr char QuietStartDefault[] = "22:00";
inline constexpr char QuietEnd[] = "quiet_end";
inline constexpr char QuietEndDefault[] = "07:00";
inline constexpr char QuietTimeFormat[] = "HH:mm";
// boolean, default false, stored true at the first registration: the program starts with the user's session.
inline constexpr char StartWithSession[] = "start_with_session";

} // namespace SettingsKey
