// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartChecks.h"

#include "app/ExitCodes.h"
#include "core/InstallLayout.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace {
// The options QGuiApplication and QApplication take out of the command line
// themselves: accepted here so that they are not wrong options.
struct QtOption
{
    const char *name;
    bool takesValue;
};
const QtOption qtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"name", true},
    {"title", true},
    {"icon", true},
    {"visual", true},
    {"style", true},
    {"stylesheet", true},
    {"qmljsdebugger", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

QtMessageHandler formerHandler = nullptr;

// A display that cannot be opened makes Qt abort: an installation fault still
// ends with its own code.
void exitOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    formerHandler(type, context, message);
    if (type == QtFatalMsg)
        std::_Exit(ExitCode::InstallationFault);
}

// A box on the offscreen or minimal platform would wait for a click nobody can give.
bool displayAvailable(const QString &platformArgument)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString platform = platformArgument.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platformArgument;
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal")))
        return false;
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(platformArgument);
    return true;
#endif
}
} // namespace

StartChecks::StartChecks(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    readCommandLine();
    if (m_exitCode)
        return;
    loadDeployment(InstallLayout::current().deploymentFile(), &m_deployment, &m_installationFault);
}

void StartChecks::readCommandLine()
{
    QCommandLineParser parser;
    // Qt's own options are words after a single dash (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Answers the door panel of the building intercom on this PC."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const QtOption &option : qtOptions) {
        QCommandLineOption qtOption(QLatin1String(option.name));
        if (option.takesValue)
            qtOption.setValueName(QStringLiteral("value"));
        qtOption.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qtOption);
    }

    const QString name = QCoreApplication::applicationName();
    if (!parser.parse(QCoreApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString error =
            parser.errorText().isEmpty()
                ? QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())
                : parser.errorText();
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(name), qPrintable(error),
                     qPrintable(name));
        m_exitCode = ExitCode::WrongArgument;
    } else if (parser.isSet(QStringLiteral("help-all"))) {
        parser.process(QCoreApplication::arguments()); // prints Qt's options too, and exits
    } else if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        m_exitCode = ExitCode::Success;
    } else if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(name), qPrintable(QCoreApplication::applicationVersion()));
        m_exitCode = ExitCode::Success;
    } else {
        m_platform = parser.value(QStringLiteral("platform"));
    }
}

int reportInstallationFault(int &argc, char **argv, const StartChecks &checks)
{
    const QString fault = checks.installationFault();
    std::fprintf(stderr, "domivox: installation fault: %s\n", qPrintable(fault));
    if (!displayAvailable(checks.platformArgument()))
        return ExitCode::InstallationFault;

    formerHandler = qInstallMessageHandler(exitOnFatal);
    QApplication application(argc, argv);
    qInstallMessageHandler(formerHandler);
    // Before any translation is loaded: the source language, with the file and entry as they stand.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Domivox"),
                    QStringLiteral("Domivox ne peut pas démarrer : son installation est incomplète."), QMessageBox::Ok);
    box.setInformativeText(fault);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
    return ExitCode::InstallationFault;
}
