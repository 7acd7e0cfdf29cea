#pragma once

#include "tests/support/DoorPanelProcess.h"
#include "tests/support/PanelNamespace.h"

#include <QString>
#include <QStringList>

// The door-panel emulator in a network namespace of its own, and the SIP address
// that reaches it: what the call tests set up first. Needs root.
class PanelFixture
{
public:
    // prefix: the namespace's, "dvx" and one letter.
    explicit PanelFixture(const QString &prefix)
        : space(prefix)
    {
    }

    // Brings the namespace up and starts the panel with options; what failed, or empty.
    QString setUp(const QStringList &options);
    // Starts the panel again with other options; what failed, or empty.
    QString restart(const QStringList &options);

    PanelNamespace space;
    DoorPanelProcess panel;
    QString uri;
};
