#pragma once

#include "tests/support/TestEnvironment.h"

#include <QtTest>

// Like QTEST_MAIN, with a private environment (TestEnvironment::current()) set up
// before the application object exists.
#define DOMIVOX_TEST_MAIN(TestObject, ApplicationType)                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        TestEnvironment environment;                                                                                   \
        ApplicationType app(argc, argv);                                                                               \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
