#pragma once

// What the tests of the real program share: the resident it is registered for, and
// a copy of the program tree with a deployment file that trusts the test's authority.
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace realprogram {

constexpr quint16 ProductionPort = 443; // the program is a production build
const QString Tel = QStringLiteral("0601020304");
const QString Mail = QStringLiteral("resident@example.org");
const QString Code = QStringLiteral("58213947");
const QString Uuid = QStringLiteral("{4d1c2a7e-9b3f-4e8a-a1c5-0f2b6d9e8c71}");

// The program and the shipped deployment file, whose extra authority is local-certs/ca.pem.
inline bool copyProgram(const QString &dir, const QString &caFile)
{
    return QFile::copy(TestEnvironment::runDir() + QLatin1String("/domivox"), dir + QLatin1String("/domivox"))
           && QFile::copy(TestEnvironment::sourceDir() + QLatin1String("/deployment.ini"),
                          dir + QLatin1String("/deployment.ini"))
           && QDir(dir).mkpath(QStringLiteral("local-certs"))
           && QFile::copy(caFile, dir + QLatin1String("/local-certs/ca.pem"));
}

} // namespace realprogram
