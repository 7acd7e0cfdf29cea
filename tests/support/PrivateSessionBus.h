#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TestMain.h"

// A session bus of the test's own, with no activatable services: nothing a test
// sends reaches the developer's desktop, and no notification daemon starts unasked.
// Must exist before the application object, which reads the bus address once.
class PrivateSessionBus
{
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool isValid() const { return !m_address.isEmpty(); }

private:
    ChildProcess m_daemon;
    QByteArray m_address;
};

// Moves this process, before it starts any thread, into a network namespace of
// its own with only a loopback: its ports are its alone, whatever else runs on the
// machine. Needs root; false when it could not.
bool enterOwnNetwork();

enum class TestNetwork {
    Shared,
    Own
};

// Like DOMIVOX_TEST_MAIN, with a private session bus (and, as asked, an own network).
template<typename TestObject, typename ApplicationType>
int runWithPrivateBus(int argc, char *argv[], TestNetwork network)
{
    TestEnvironment environment;
    if (network == TestNetwork::Own && !enterOwnNetwork())
        return 1;
    PrivateSessionBus bus;
    if (!bus.isValid())
        return 1;
    ApplicationType app(argc, argv);
    TestObject test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#define DOMIVOX_BUS_TEST_MAIN(TestObject, ApplicationType, network)                                                    \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        return runWithPrivateBus<TestObject, ApplicationType>(argc, argv, network);                                    \
    }
