// A deliberate race on a QThread, run only in the ThreadSanitizer build: the test
// passes when the sanitizer reports it, so that no suppression can blind it to the
// threads that QThread starts (every one has Qt at the bottom of its stack).
#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {
constexpr int Rounds = 1000;
int unguarded = 0;
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QThread *thread = QThread::create([] {
        for (int i = 0; i < Rounds; ++i)
            unguarded = unguarded + 1;
    });
    thread->start();
    for (int i = 0; i < Rounds; ++i)
        unguarded = unguarded + 1;
    thread->wait();
    delete thread;
    std::printf("%d\n", unguarded);
    return 0;
}
