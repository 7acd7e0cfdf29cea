#pragma once

#include "core/QuietHours.h"
#include "core/VisitHistory.h"

#include <QDateTime>
#include <QHash>
#include <QObject>

#include <optional>

// Keeps the visit of the latest call request up to date in the history as its call
// goes on, and tells when the count of missed visits may have changed. Nothing is
// kept while the stored retention is 0 days. The missed visits are counted in
// memory: the folder is read at start, and again only when the history window has
// changed it. GUI thread only.
class VisitRecorder : public QObject
{
    Q_OBJECT

public:
    explicit VisitRecorder(const QString &folder = VisitHistory::defaultFolder(), QObject *parent = nullptr);

    // Removes what the stored retention no longer keeps (at start), then reads what is left.
    void applyRetention(const QDateTime &now);

    // A call request: a new visit, missed until it is answered.
    void ring(const QString &panel, const QDateTime &now, QuietReason quiet);
    // A call request turned away before it could ring: a failed visit of its own,
    // which leaves the visit that may be ringing as it is.
    void refused(const QString &panel, const QDateTime &now);
    void answer(bool automatically);
    void decline();
    // Nobody answered the offer: kept as missed, also after the decline that withdrew it.
    void unanswered();
    // The call's media flow: the talk time counts from here.
    void established(const QDateTime &now);
    void doorOpened(const QString &key);
    // The call reported an error: an answered visit is kept as failed.
    void callFailed();
    // The call is over; a failed one that was answered is kept as failed.
    void ended(bool failed, const QDateTime &now);

    // Where the still of the answered visit goes; empty when none is to be taken.
    QString stillPath() const;
    // The still has been written: it becomes the user's alone.
    void stillSaved(const QString &path);

    // When the latest call request came, kept also while the history is off.
    QDateTime ringTime() const { return m_ringTime; }
    // The visit still ringing is not missed yet.
    MissedVisits unseenMissed() const;
    const VisitHistory &history() const { return m_history; }

public slots:
    // The resident has read the count of missed visits: it starts again from now.
    void markSeen(const QDateTime &now);
    // The history window marked the visits seen itself.
    void reloadLastLook();
    // The history window has removed visits: the folder is read again.
    void reload();

signals:
    // The count of missed visits may have changed.
    void missedChanged();
    // A visit was added, or its outcome changed.
    void visitsChanged();
    // A visit could not be stored.
    void problem(const QString &text);

private:
    // Stores a new visit and counts it; false once the problem is told.
    bool add(Visit &visit);
    void setOutcome(VisitOutcome outcome);
    void store();
    void count(const Visit &visit);

    VisitHistory m_history;
    std::optional<Visit> m_current;
    // The current visit rings and waits for its answer.
    bool m_offered = false;
    QDateTime m_establishedAt;
    QDateTime m_ringTime;
    // The missed visits kept, by id, with their times.
    QHash<QString, QDateTime> m_missed;
    // The resident's last look at them; null before the first.
    QDateTime m_lastLook;
};
