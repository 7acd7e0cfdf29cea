#pragma once

#include <QTcpServer>

#include <functional>
#include <utility>

// Hands each accepted descriptor over before Qt wraps it in a plain socket, so
// that the server makes the socket it needs (a QSslSocket) itself.
class DescriptorListener : public QTcpServer
{
public:
    explicit DescriptorListener(std::function<void(qintptr)> onIncoming, QObject *parent = nullptr)
        : QTcpServer(parent)
        , m_onIncoming(std::move(onIncoming))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_onIncoming(descriptor); }

private:
    std::function<void(qintptr)> m_onIncoming;
};
