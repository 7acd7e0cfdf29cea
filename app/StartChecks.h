// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Deployment.h"

#include <QString>

#include <optional>

// What start-up settles before any window can exist, with a core application of
// its own: the command line (--help and --version answer without a display) and
// the installation's deployment file.
class StartChecks
{
public:
    StartChecks(int argc, char *argv[]);

    // Set when the program ends here: --help, --version or a wrong argument.
    std::optional<int> exitCode() const { return m_exitCode; }
    // One line naming the file and the entry, or empty.
    QString installationFault() const { return m_installationFault; }
    const Deployment &deployment() const { return m_deployment; }
    // The platform named by -platform, or empty.
    QString platformArgument() const { return m_platform; }

private:
    void readCommandLine();

    std::optional<int> m_exitCode;
    QString m_installationFault;
    Deployment m_deployment;
    QString m_platform;
};

// Says the fault on standard error and, where a display can show one, in a
// message box. Returns the installation fault's exit code.
int reportInstallationFault(int &argc, char **argv, const StartChecks &checks);
