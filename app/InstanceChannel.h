// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// The running instance's door for a later start of the same user: the desktop
// entry's "Répondre" runs "domivox --answer", which hands its request over here
// instead of ending as a second copy. Beside the instance lock, owner-only.
class InstanceChannel : public QObject
{
    Q_OBJECT

public:
    // The one request there is: answer the ring on offer.
    static constexpr char AnswerRequest[] = "answer";

    explicit InstanceChannel(QObject *parent = nullptr);

    // Listens at path; the holder of the instance lock may take over a file a
    // crash left there. False when it cannot listen.
    bool listen(const QString &path);
    // From a later start: hands request to the instance listening at path and
    // waits (shortly) for its word. True once it took the request.
    static bool send(const QString &path, const QByteArray &request);

signals:
    void answerRequested();

private:
    void read(QLocalSocket *socket);

    QLocalServer m_server;
};
