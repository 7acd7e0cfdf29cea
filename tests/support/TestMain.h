#pragma once

#include "TestEnvironment.h"

#include <QtTest>

#include <cstdio>
#include <cstdlib>

// Fails the test run on warnings that point at a broken form connection: a renamed
// widget otherwise only prints "No matching signal" and its slot silently dies.
inline void failOnBrokenConnections(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("No matching signal for"))) {
        std::fprintf(stderr, "FAIL: broken form connection: %s\n", qPrintable(message));
        std::abort();
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// Like QTEST_MAIN, with a private environment (TestEnvironment::current()) set up
// before the application object exists.
#define DOMIVOX_TEST_MAIN(TestObject, ApplicationType)                                                       \
    int main(int argc, char *argv[])                                                                       \
    {                                                                                                      \
        TestEnvironment environment;                                                                       \
        qInstallMessageHandler(failOnBrokenConnections);                                                   \
        ApplicationType app(argc, argv);                                                                   \
        TestObject test;                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&test, argc, argv);                                                            \
    }
