#include "tests/support/DoorPanelProcess.h"

#include "tests/support/TestEnvironment.h"

namespace {
constexpr char MessagePrefix[] = "MESSAGE ";
}

bool DoorPanelProcess::start(const QStringList &options, const QString &networkNamespace)
{
    // The emulator is a tool, not what a sanitizer build checks: a report in
    // one of its libraries must not end the panel in the middle of a test.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TSAN_OPTIONS"));
    const QString panel = TestEnvironment::runDir() + QLatin1String("/domivox-doorpanel");
    const QString ready = QStringLiteral("READY");
    if (networkNamespace.isEmpty())
        return m_process.start(panel, options, ready, false, environment);
    return m_process.start(QStringLiteral("ip"), QStringList{"netns", "exec", networkNamespace, panel} + options, ready,
                           false, environment);
}

QStringList DoorPanelProcess::messages(int fromIndex)
{
    QStringList texts;
    for (const QString &line : lines().mid(fromIndex))
        if (line.startsWith(QLatin1String(MessagePrefix)))
            texts.append(line.mid(int(qstrlen(MessagePrefix))));
    return texts;
}
