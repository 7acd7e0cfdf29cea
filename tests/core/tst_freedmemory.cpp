// A call's large pictures, allocated and freed on its threads, leave no memory
// mapped behind them.
#include "core/FreedMemory.h"

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

class TestFreedMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesFreedOnAThread_leaveNoArenaBehind();
};

namespace {

#ifdef __GLIBC__
// Every arena's bytes taken from the system, separately mapped blocks aside.
size_t arenaBytes()
{
    return mallinfo2().arena;
}

constexpr size_t Picture720p = 1280 * 720 * 4;
constexpr size_t Picture480p = 640 * 480 * 4;

// As a call's thread does: frames of one size, then of a smaller one.
void allocateAndFree(size_t bytes)
{
    for (int frame = 0; frame < 2; ++frame) {
        // Volatile: the compiler may drop an allocation that nothing reads.
        char *volatile block = static_cast<char *>(std::malloc(bytes));
        QVERIFY(block);
        std::memset(block, frame, bytes);
        std::free(block);
    }
}
#endif

} // namespace

void TestFreedMemory::initTestCase()
{
#ifndef __GLIBC__
    QSKIP("the thresholds are the GNU C library's");
#else
    FreedMemory::keepThresholdsFixed();
    const size_t mapped = mallinfo2().hblks;
    void *volatile probe = std::malloc(2 * FreedMemory::SeparateBlockBytes);
    const bool separate = mallinfo2().hblks > mapped;
    std::free(probe);
    if (!separate)
        QSKIP("the C library's allocator is replaced (a sanitizer build)");
#endif
}

// Without fixed thresholds the first picture freed raises them to its size,
// and the next ones stay in the thread's arena after they are freed.
void TestFreedMemory::picturesFreedOnAThread_leaveNoArenaBehind()
{
#ifdef __GLIBC__
    const size_t before = arenaBytes();
    std::thread call([] {
        allocateAndFree(Picture720p);
        allocateAndFree(Picture480p);
    });
    call.join();
    FreedMemory::giveBack();
    const size_t after = arenaBytes();
    QVERIFY2(after < before + Picture480p / 2,
             qPrintable(QStringLiteral("arenas grew from %1 to %2 bytes").arg(before).arg(after)));
#endif
}

QTEST_GUILESS_MAIN(TestFreedMemory)
#include "tst_freedmemory.moc"
