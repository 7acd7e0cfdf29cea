#pragma once

#include "core/QuietHours.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class SettingsStore;

// What became of a call request.
// How many visits were missed, and when the latest was.
struct MissedVisits
{
    int count = 0;
    QDateTime last;
};

enum class VisitOutcome {
    Missed,
    Answered,
    AnsweredAutomatically,
    Declined,
    Failed
};

// The stored name of an outcome ("missed", "answered", ...), and back; false for an unknown name.
QString visitOutcomeName(VisitOutcome outcome);
bool visitOutcomeFromName(const QString &name, VisitOutcome *outcome);

// One call request. The door key is the door button ("button") or the keypad's
// character, never a door code; empty while the door was not opened.
struct Visit
{
    QString id;
    QDateTime time;
    QString panel;
    VisitOutcome outcome = VisitOutcome::Missed;
    int talkSeconds = 0;
    QString doorKey;
    // What kept it silent, and so missed, if anything.
    QuietReason quiet = QuietReason::None;

    static constexpr char DoorButton[] = "button";
};

// The visits, one small file each in a folder of the user's alone (0700, files
// 0600), so that a damaged file costs only its own visit. Nothing here is sent
// anywhere. Each object belongs to one thread.
class VisitHistory
{
    Q_DECLARE_TR_FUNCTIONS(VisitHistory)

public:
    struct Loaded
    {
        QVector<Visit> visits; // newest first
        QStringList problems; // one user text per file left unread
    };

    explicit VisitHistory(const QString &folder = defaultFolder());
    // "Domivox/visits" in the user's own data folder.
    static QString defaultFolder();
    QString folder() const { return m_folder; }

    // Stores a new visit and gives it its id; false with a user text in *error.
    bool add(Visit &visit, QString *error = nullptr);
    // Stores a visit again under its id.
    bool update(const Visit &visit, QString *error = nullptr);
    // Where the still of a visit is kept, whether or not it exists.
    QString stillPath(const QString &id) const;
    // Makes a still written by another part the user's alone.
    void protectStill(const QString &id) const;
    static void protectFile(const QString &path);

    Loaded load() const;
    // Removes the visits (damaged files too) from before cutoff, and their stills.
    void removeOlderThan(const QDateTime &cutoff) const;
    // Removes every visit and still; false with a user text in *error.
    bool clear(QString *error = nullptr) const;
    // Keeps the visits of the last days before now; 0 days keeps none (the history is off).
    bool keepDays(int days, const QDateTime &now, QString *error = nullptr) const;

    // The missed visits after the given time (a null time: all of them).
    static MissedVisits missedSince(const QVector<Visit> &visits, const QDateTime &since);

private:
    bool makeFolder(QString *error) const;
    bool write(const Visit &visit, QString *error) const;
    QString visitPath(const QString &id) const;

    QString m_folder;
};

// The stored number of days to keep the visits; the default for a value that is no
// number of days, so that a damaged setting never clears the history.
int storedHistoryDays(const SettingsStore &settings);
// When the resident last looked at the missed visits; null before the first look.
QDateTime storedLastLook(const SettingsStore &settings);
// The missed visits since the resident last looked at the history, and the look itself.
MissedVisits unseenMissedVisits(const SettingsStore &settings, const QVector<Visit> &visits);
void markVisitsSeen(SettingsStore &settings, const QDateTime &now);

// A talk time as the windows show it: "0:42", "12:05", "1:02:03".
QString talkTimeText(int seconds);
