#pragma once

#include <QString>

// The operator's servers for this build. A build whose version has an odd second
// element ("2.25") talks to the test servers, any other to the production ones.
// Hosts come from the deployment settings.

// "wss://" + host + ":" + port ("443" production, "9444" test).
QString webSocketUrl();
QString sipDomain();

// The "sys" member of the registration message.
inline constexpr char SystemName[] = "WINDOWS";

bool isTestBuild(const QString &version);
