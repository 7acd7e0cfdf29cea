/*
 * Reads the visit history and its JPEG stills on low-priority threads and reports them as signals
 * from this object's own thread. Each job notes a counter's value when requested; once the counter
 * moves on, the job's results are stale and dropped. Jobs append results to a list under a mutex
 * and queue deliver(), which empties it.
 */
#include "windows/VisitHistoryReader.h"

#include "core/RegularFiles.h"

#include <QFile>
#include <QImageReader>
#include <QThread>

namespace {
// A still of the largest size at a high quality is a few MiB.
constexpr qint64 MaxStillFileSize = 32 * 1024 * 1024;
} // namespace

QImage readVisitStill(const QString &path, const QSize &box)
{
    QFile file;
    if (!openRegularFile(file, path) || file.size() > MaxStillFileSize)
        return QImage();
    QImageReader reader(&file, "jpeg");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    constexpr int MaxSide = VisitHistoryReader::MaxStillSide;
    // The size is checked before any pixels are decoded. Below, fitting 300 by 2 into 100 by 100
    // gives 100 by 0, which expandedTo() raises to 100 by 1.
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide)
        return QImage();
    // The JPEG decoder scales while it decodes: a large still never exists whole in memory.
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

VisitHistoryReader::VisitHistoryReader(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
}

VisitHistoryReader::~VisitHistoryReader()
{
    // Makes the running jobs stale first, which shortens the waits below.
    cancel();
    // The jobs use this object: none may outlive it. Each stops at its next file.
    const QList<QThread *> threads = findChildren<QThread *>(QString(), Qt::FindDirectChildrenOnly);
    for (QThread *thread : threads)
        thread->wait();
    // Taken once more, after the jobs' last hand-over, before the results go.
    const std::lock_guard<std::mutex> lock(m_resultsLock);
    m_results.clear();
}

void VisitHistoryReader::start(std::function<void()> job)
{
    QThread *thread = QThread::create(std::move(job));
    // The destructor finds the jobs to wait for among the children.
    thread->setParent(this);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::LowPriority);
}

void VisitHistoryReader::cancel()
{
    ++m_listReads;
    ++m_stillReads;
}

void VisitHistoryReader::hand(Result result)
{
    {
        const std::lock_guard<std::mutex> lock(m_resultsLock);
        m_results.append(std::move(result));
    }
    // Queued, so that the signals are not emitted on the job's thread. The first call may take
    // several results; later ones then find the list empty.
    QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
}

bool VisitHistoryReader::current(const Result &result) const
{
    return result.read == (result.kind == Result::Still ? m_stillReads : m_listReads);
}

void VisitHistoryReader::deliver()
{
    QVector<Result> results;
    {
        const std::lock_guard<std::mutex> lock(m_resultsLock);
        // Swapped out so that the lock is free while slots run.
        results.swap(m_results);
    }
    for (const Result &result : qAsConst(results)) {
        // Checked for each result, since a slot called in this loop may cancel or start another
        // read.
        if (!current(result))
            continue;
        if (result.kind == Result::Visits)
            emit visitsRead(result.loaded);
        else if (result.kind == Result::Thumbnail)
            emit thumbnailRead(result.id, result.image);
        else
            emit stillRead(result.id, result.image);
    }
}

void VisitHistoryReader::read(const QSize &thumbnailSize)
{
    const int mine = ++m_listReads;
    start([this, thumbnailSize, mine, folder = m_folder] {
        const VisitHistory history(folder);
        const VisitHistory::Loaded loaded = history.load();
        if (m_listReads != mine)
            return;
        hand({Result::Visits, mine, loaded, QString(), QImage()});
        for (const Visit &visit : loaded.visits) {
            if (m_listReads != mine)
                return;
            const QImage thumbnail = readVisitStill(history.stillPath(visit.id), thumbnailSize);
            if (!thumbnail.isNull())
                hand({Result::Thumbnail, mine, {}, visit.id, thumbnail});
        }
    });
}

void VisitHistoryReader::readStill(const QString &id, const QSize &box)
{
    const int mine = ++m_stillReads;
    start([this, id, box, mine, path = VisitHistory(m_folder).stillPath(id)] {
        // Handed over even when null, unlike a thumbnail, so the requester gets an answer.
        if (m_stillReads == mine)
            hand({Result::Still, mine, {}, id, readVisitStill(path, box)});
    });
}
