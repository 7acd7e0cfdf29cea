#pragma once

#include <QString>
#include <QStringList>

// A network namespace of tools/netns for a door panel of our own: it has its
// own port 5060, as a real panel has. Named after the test process, so that
// test runs of several checkouts at once keep apart. Needs root.
class PanelNamespace
{
public:
    // prefix: "dvx" and one letter.
    explicit PanelNamespace(const QString &prefix);
    ~PanelNamespace();

    bool up();
    QString name() const { return m_name; }
    // The panel's address inside the namespace, and ours towards it.
    QString panelAddress() const { return m_panelAddress; }
    QString hostAddress() const;
    // The same for IPv6 (fd00:250:N::2 and fd00:250:N::1).
    QString panelAddress6() const;
    QString hostAddress6() const;
    // Takes the panel's addresses of one family away, as on a panel that has
    // only the other: ipv6 false leaves an IPv6-only panel, true an IPv4-only one.
    bool removePanelAddresses(bool ipv6);
    // Drops the media in and out of the namespace (SIP still passes), or lets them through again.
    bool dropMedia(bool drop);
    QString errorText() const { return m_error; }

    static bool canCreate();

private:
    bool runScript(const char *script, const QStringList &arguments, QString *output = nullptr);

    QString m_name;
    QString m_panelAddress;
    bool m_up = false;
    QString m_error;
};
