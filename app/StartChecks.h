// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Deployment.h"

#include <QString>
#include <QStringList>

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
    // One line for each fault of the installation, naming the file and the entry;
    // empty when there is none. In the system's language, as the headline.
    QStringList installationFaults() const { return m_installationFaults; }
    QString faultHeadline() const { return m_faultHeadline; }
    const Deployment &deployment() const { return m_deployment; }
    // The platform named by -platform, or empty.
    QString platformArgument() const { return m_platform; }
    // --answer: the running instance is to answer the ring on offer.
    bool answerRequested() const { return m_answer; }

private:
    void readCommandLine();

    std::optional<int> m_exitCode;
    QStringList m_installationFaults;
    QString m_faultHeadline;
    Deployment m_deployment;
    QString m_platform;
    bool m_answer = false;
};

// Says the faults on standard error and, where a display can show one, in a
// message box. Returns the installation fault's exit code.
int reportInstallationFault(int &argc, char **argv, const StartChecks &checks);
