#pragma once

#include "core/VisitHistory.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <atomic>
#include <functional>
#include <mutex>

// A still of the history fit into box, read scaled and only when it is a JPEG in a
// regular file whose header gives no side over MaxStillSide: a planted picture of
// 23000 by 23000 pixels costs its header, nothing more. A null image when there is
// none to show.
QImage readVisitStill(const QString &path, const QSize &box);

// Reads the visits and their stills on threads of its own, so that neither a slow
// or hostile file nor a long history holds the window or a ring; the results come
// back as signals in the owner's thread. A newer read replaces the one under way.
// Each read has a thread of its own, which gets its work at its start and hands
// its results over under a lock of ours: ThreadSanitizer sees both, where the
// locks of Qt's thread pool and event queue are hidden from it.
class VisitHistoryReader : public QObject
{
    Q_OBJECT

public:
    // As large as the call's pictures may be.
    static constexpr int MaxStillSide = 4096;

    explicit VisitHistoryReader(const QString &folder, QObject *parent = nullptr);
    // Waits for the file being read, nothing more.
    ~VisitHistoryReader() override;

    // The visits, then their thumbnails newest first.
    void read(const QSize &thumbnailSize);
    // The still of one visit, fit into box.
    void readStill(const QString &id, const QSize &box);
    // Drops what is under way.
    void cancel();

signals:
    void visitsRead(const VisitHistory::Loaded &loaded);
    void thumbnailRead(const QString &id, const QImage &thumbnail);
    // A null image when the visit has no still to show.
    void stillRead(const QString &id, const QImage &still);

private slots:
    // In the owner's thread: emits what the tasks have handed over.
    void deliver();

private:
    // One result of a task, for the read it belongs to.
    struct Result
    {
        enum Kind {
            Visits,
            Thumbnail,
            Still
        } kind;
        int read;
        VisitHistory::Loaded loaded;
        QString id;
        QImage image;
    };
    // Runs the job on a new thread, which deletes itself once done.
    void start(std::function<void()> job);
    void hand(Result result);
    bool current(const Result &result) const;

    QString m_folder;
    // Bumped by each read: a task whose number is not the latest stops.
    std::atomic<int> m_listReads{0};
    std::atomic<int> m_stillReads{0};
    std::mutex m_resultsLock;
    QVector<Result> m_results; // under m_resultsLock
};
