// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstanceChannel.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <future>

// The channel between a later start and the running instance, over a real
// local socket; the later start's blocking send runs on a thread of its own,
// as it runs in another process.
class InstanceChannelTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.path() + QLatin1String("/domivox.channel"); }

    // send() from another thread while this one's event loop serves the channel.
    static bool sendServed(const QString &path, const QByteArray &request)
    {
        std::future<bool> sent = std::async(std::launch::async, [&] { return InstanceChannel::send(path, request); });
        while (sent.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            QCoreApplication::processEvents();
        return sent.get();
    }

private slots:
    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("taken");
        QTest::newRow("answer") << QByteArray(InstanceChannel::AnswerRequest) << true;
        QTest::newRow("unknown request") << QByteArray("open-door") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("answer with more") << QByteArray("answer now") << false;
    }

    void requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, taken);
        InstanceChannel channel;
        QVERIFY(channel.listen(path()));
        QSignalSpy answered(&channel, &InstanceChannel::answerRequested);
        QCOMPARE(sendServed(path(), request), taken);
        QCoreApplication::processEvents();
        QCOMPARE(answered.count(), taken ? 1 : 0);
    }

    // Without a newline, nothing is read beyond a request's length: the socket is let go.
    void overlongRequest_closed()
    {
        InstanceChannel channel;
        QVERIFY(channel.listen(path()));
        QSignalSpy answered(&channel, &InstanceChannel::answerRequested);
        QLocalSocket socket;
        socket.connectToServer(path());
        QVERIFY(socket.waitForConnected(1000));
        socket.write(QByteArray(1000, 'a'));
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(answered.count(), 0);
    }

    void nobodyListening_notTaken()
    {
        QVERIFY(
            !InstanceChannel::send(m_dir.path() + QLatin1String("/absent.channel"), InstanceChannel::AnswerRequest));
    }

    // A crash leaves the socket file behind; the next instance listens there all the same.
    void fileLeftByACrash_listenedAgain()
    {
        const QString left = m_dir.path() + QLatin1String("/left.channel");
        QFile file(left);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        InstanceChannel channel;
        QVERIFY(channel.listen(left));
        QSignalSpy answered(&channel, &InstanceChannel::answerRequested);
        QVERIFY(sendServed(left, InstanceChannel::AnswerRequest));
        QCOMPARE(answered.count(), 1);
    }
};

DOMIVOX_TEST_MAIN(InstanceChannelTest, QCoreApplication)
#include "tst_instancechannel.moc"
