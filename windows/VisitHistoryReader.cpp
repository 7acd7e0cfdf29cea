#include "VisitHistoryReader.h"

#include "RegularFiles.h"

#include <QFile>
#include <QImageReader>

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
    if (!size.isValid() || size.width() > MaxSide || size.height() > MaxSide)
        return QImage();
    // The JPEG decoder scales while it decodes: a large still never exists whole in memory.
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

VisitHistoryReader::VisitHistoryReader(const QString &folder, QObject *parent) : QObject(parent), m_folder(folder)
{
    // One for the list and its thumbnails, one for the still asked for meanwhile.
    m_pool.setMaxThreadCount(2);
}

VisitHistoryReader::~VisitHistoryReader()
{
    cancel();
    // The tasks post to this object: none may outlive it.
    m_pool.waitForDone();
}

void VisitHistoryReader::cancel()
{
    ++*m_listReads;
    ++*m_stillReads;
}

void VisitHistoryReader::read(const QSize &thumbnailSize)
{
    const int mine = ++*m_listReads;
    m_pool.start([this, thumbnailSize, mine, reads = m_listReads, folder = m_folder] {
        const VisitHistory history(folder);
        const VisitHistory::Loaded loaded = history.load();
        const auto current = [&] { return *reads == mine; };
        if (!current())
            return;
        QMetaObject::invokeMethod(this, [this, loaded, reads, mine] {
            if (*reads == mine)
                emit visitsRead(loaded);
        }, Qt::QueuedConnection);
        for (const Visit &visit : loaded.visits) {
            if (!current())
                return;
            const QImage thumbnail = readVisitStill(history.stillPath(visit.id), thumbnailSize);
            if (thumbnail.isNull())
                continue;
            QMetaObject::invokeMethod(this, [this, id = visit.id, thumbnail, reads, mine] {
                if (*reads == mine)
                    emit thumbnailRead(id, thumbnail);
            }, Qt::QueuedConnection);
        }
    });
}

void VisitHistoryReader::readStill(const QString &id, const QSize &box)
{
    const int mine = ++*m_stillReads;
    m_pool.start([this, id, box, mine, reads = m_stillReads, path = VisitHistory(m_folder).stillPath(id)] {
        if (*reads != mine)
            return;
        const QImage still = readVisitStill(path, box);
        QMetaObject::invokeMethod(this, [this, id, still, reads, mine] {
            if (*reads == mine)
                emit stillRead(id, still);
        }, Qt::QueuedConnection);
    });
}
