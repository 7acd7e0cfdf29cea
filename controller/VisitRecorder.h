#pragma once

#include "VisitHistory.h"

#include <QDateTime>
#include <QObject>

#include <optional>

// Keeps the visit of the latest call request up to date in the history as its call
// goes on, and tells when the count of missed visits may have changed. Nothing is
// kept while the stored retention is 0 days. GUI thread only.
class VisitRecorder : public QObject
{
    Q_OBJECT

public:
    explicit VisitRecorder(const QString &folder = VisitHistory::defaultFolder(), QObject *parent = nullptr);

    // Removes what the stored retention no longer keeps (at start).
    void applyRetention(const QDateTime &now);

    // A call request: a new visit, missed until it is answered.
    void ring(const QString &panel, const QDateTime &now, bool quiet);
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

signals:
    void missedChanged();
    // A visit could not be stored.
    void problem(const QString &text);

private:
    void store();

    VisitHistory m_history;
    std::optional<Visit> m_current;
    // The current visit rings and waits for its answer.
    bool m_offered = false;
    QDateTime m_establishedAt;
    QDateTime m_ringTime;
};
