#pragma once

#include <QString>

// A network namespace of tools/netns for a door panel of our own: it has its
// own port 5060, as a real panel has. Needs root.
class PanelNamespace
{
public:
    // index picks the subnet 10.250.<index>.0/30; each test executable uses its own.
    PanelNamespace(const QString &name, int index);
    ~PanelNamespace();

    bool up();
    QString name() const { return m_name; }
    // The panel's address inside the namespace, and ours towards it.
    QString panelAddress() const;
    QString hostAddress() const;
    QString errorText() const { return m_error; }

    static bool canCreate();

private:
    bool runScript(const char *script, const QStringList &arguments);

    QString m_name;
    int m_index;
    bool m_up = false;
    QString m_error;
};
