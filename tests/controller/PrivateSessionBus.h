#pragma once

#include "TestMain.h"

#include "ChildProcess.h"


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

// DOMIVOX_TEST_MAIN with a private session bus.
#define DOMIVOX_BUS_TEST_MAIN(TestObject, ApplicationType)                                                   \
    int main(int argc, char *argv[])                                                                       \
    {                                                                                                      \
        TestEnvironment environment;                                                                       \
        qInstallMessageHandler(failOnBrokenConnections);                                                   \
        PrivateSessionBus bus;                                                                             \
        if (!bus.isValid())                                                                                \
            return 1;                                                                                      \
        ApplicationType app(argc, argv);                                                                   \
        TestObject test;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
