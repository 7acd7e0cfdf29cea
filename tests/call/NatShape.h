#pragma once

#include "tests/support/LineProcess.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The field's network of tools/netns/nat-shape.sh around this namespace, which
// is the resident's PC behind the home router; the panel's namespace behind the
// building router; the operator's registrar and proxy (Kamailio, tools/sip-server)
// with or without rtpengine relaying the media; counts of the media that each
// end receives and sends (tools/netns/media-count.sh). Needs root.
class NatShape
{
public:
    // PublicPanel: the panel on the internet, the PC behind a cone NAT;
    // PublicPc: the PC on the internet, the panel behind a cone NAT.
    enum class Nat {
        Cone,
        Symmetric,
        PublicPanel,
        PublicPc
    };
    struct Counts
    {
        qint64 received = -1;
        qint64 sent = -1;
    };

    // prefix: "dvx" and one letter.
    explicit NatShape(const QString &prefix);
    ~NatShape();
    NatShape(const NatShape &) = delete;
    NatShape &operator=(const NatShape &) = delete;

    // The namespaces (anew), the relay when asked for and the registrar, both ends' counts at 0.
    bool up(Nat nat, bool relay);
    QString panelNamespace() const { return m_prefix + QLatin1Char('p'); }
    // The panel's address of record at the operator: what the PC calls.
    static QString panelUri();
    // The panel with a public address, called directly.
    static QString publicPanelUri();
    static QString operatorAddress();
    static QString panelPassword();
    // Options of the door-panel emulator that register it at the operator.
    static QStringList doorPanelOptions();
    Counts pcCounts() { return counts(QStringLiteral("-")); }
    Counts panelCounts() { return counts(panelNamespace()); }
    // What went wrong, and what the servers printed.
    QString output();

private:
    bool script(const QString &path, const QStringList &arguments, QString *output = nullptr);
    Counts counts(const QString &space);
    void down();

    QString m_prefix;
    QTemporaryDir m_dir;
    QString m_error;
    LineProcess m_relay;
    LineProcess m_registrar;
};
