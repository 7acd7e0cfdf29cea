// The visits window with large and lying stills: how long show() holds the GUI
// thread, the longest pause of the event loop while the stills are read, when the
// last thumbnail arrives and the peak memory; beside it, what reading the same
// stills whole on the GUI thread costs (as the window did before), and reading a
// full history of visit files. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/historybench [stills]
// Prints a table; nothing here asserts a time.
#include "core/VisitHistory.h"
#include "windows/VisitHistoryWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <sys/resource.h>

namespace {
long peakMiB()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QString plantVisit(VisitHistory &history, int minutesAgo)
{
    Visit visit;
    visit.time = QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo);
    visit.outcome = VisitOutcome::Answered;
    history.add(visit);
    return visit.id;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int stills = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 13;
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/visits");
    VisitHistory history(folder);
    QImage large(VisitHistoryReader::MaxStillSide, VisitHistoryReader::MaxStillSide, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); x += 7)
            large.setPixel(x, y, qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff));
    QStringList paths;
    for (int i = 0; i < stills; ++i) {
        paths << history.stillPath(plantVisit(history, i + 1));
        large.save(paths.last(), "JPG", 90);
    }
    std::printf("| measure (%d stills of %dx%d) | value |\n|---|---|\n", stills, large.width(), large.height());

    QElapsedTimer clock;
    VisitHistoryWindow window(folder);
    qint64 longestPause = 0;
    QElapsedTimer sinceTick;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { longestPause = std::max(longestPause, sinceTick.restart()); });
    tick.start(5);
    sinceTick.start();
    clock.start();
    window.show();
    std::printf("| show() | %lld ms |\n", clock.elapsed());
    auto *list = window.findChild<QTreeWidget *>(QStringLiteral("visitList"));
    const auto allThumbnails = [&] {
        if (list->topLevelItemCount() < stills)
            return false;
        for (int i = 0; i < stills; ++i)
            if (list->topLevelItem(i)->icon(0).isNull())
                return false;
        return true;
    };
    while (!allThumbnails() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("| every thumbnail shown | %lld ms |\n", clock.elapsed());
    std::printf("| longest pause of the event loop meanwhile | %lld ms |\n", longestPause);
    std::printf("| peak memory of the process (the planting's picture included) | %ld MiB |\n", peakMiB());

    clock.restart();
    for (const QString &path : paths) {
        QPixmap whole;
        whole.load(path);
        whole.scaled(64, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    std::printf("| the same stills read whole on the GUI thread, as before | %lld ms |\n", clock.elapsed());

    for (int i = stills; i < VisitHistory::MaxVisits; ++i)
        plantVisit(history, 100000 + i);
    clock.restart();
    const int read = history.load().visits.size();
    std::printf("| load() of %d visit files | %lld ms |\n", read, clock.elapsed());
    return 0;
}
