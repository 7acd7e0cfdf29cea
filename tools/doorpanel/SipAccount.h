#pragma once

// The registration of a bare liblinphone core, shared by the door-panel
// emulator and the benchmarks' bare core.

#include <linphone/core.h>

#include <string>

// Registers identity (a SIP address) with the registrar proxy (a SIP URI, with
// its transport), as the default account; when caFile is not empty, the
// registrar's certificate is checked against it. False when identity is no
// SIP address.
bool addSipAccount(LinphoneCore *core, const std::string &identity, const std::string &proxy,
                   const std::string &password, const std::string &caFile);
