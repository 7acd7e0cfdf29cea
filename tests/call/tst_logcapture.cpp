// The debug-output capture nests: each capture sees what is written during its own
// life, the handler below gets every message once, and nothing recurses.
#include "tests/call/LogCapture.h"
#include "tests/support/TestMain.h"

#include <map>
#include <memory>

namespace {

QStringList baseReceived;

void recordingHandler(QtMsgType, const QMessageLogContext &, const QString &message)
{
    baseReceived << message;
}

// Another fixture's handler that forwards what it does not drop, as tests' filters do.
QtMessageHandler belowFilter = nullptr;
void filteringHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("drop")))
        belowFilter(type, context, message);
}

} // namespace

class LogCaptureTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        baseReceived.clear();
        m_testHandler = qInstallMessageHandler(recordingHandler);
    }
    void cleanup() { qInstallMessageHandler(m_testHandler); }

    void nested_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<QVector<int>>("endOrder");
        QTest::newRow("two, inner ends first") << 2 << QVector<int>{1, 0};
        QTest::newRow("two, outer ends first") << 2 << QVector<int>{0, 1};
        QTest::newRow("three, inner ends first") << 3 << QVector<int>{2, 1, 0};
        QTest::newRow("three, outer ends first") << 3 << QVector<int>{0, 1, 2};
        QTest::newRow("three, middle ends first") << 3 << QVector<int>{1, 2, 0};
    }
    void nested()
    {
        QFETCH(int, depth);
        QFETCH(QVector<int>, endOrder);
        std::map<int, std::unique_ptr<DebugCapture>> live;
        std::map<int, QStringList> expected;
        QStringList written;
        const auto write = [&](const QString &message) {
            qDebug().noquote() << message;
            written << message;
            for (const auto &entry : live)
                expected[entry.first] << message;
        };
        write(QStringLiteral("before"));
        for (int i = 0; i < depth; ++i) {
            live[i] = std::make_unique<DebugCapture>();
            write(QStringLiteral("after start %1").arg(i));
        }
        for (int i : endOrder) {
            QCOMPARE(live[i]->lines(), expected[i]);
            live.erase(i);
            write(QStringLiteral("after end %1").arg(i));
        }
        QCOMPARE(baseReceived, written);
        QVERIFY(qInstallMessageHandler(recordingHandler) == recordingHandler);
    }

    // A filter installed above a live capture, and a new capture made after that one
    // ended while the filter is still there.
    void captureUnderAnotherHandler_neverRecurses()
    {
        auto first = std::make_unique<DebugCapture>();
        belowFilter = qInstallMessageHandler(filteringHandler);
        qDebug("drop 1");
        qDebug("keep 1");
        first.reset();
        {
            DebugCapture second;
            qDebug("drop 2");
            qDebug("keep 2");
            QCOMPARE(second.lines(), QStringList{QStringLiteral("keep 2")});
        }
        // The filter ends as filters do, putting back what it found: the capture's handler.
        QVERIFY(qInstallMessageHandler(belowFilter) == filteringHandler);
        {
            DebugCapture third;
            qDebug("third");
            QCOMPARE(third.lines(), QStringList{QStringLiteral("third")});
        }
        QCOMPARE(baseReceived,
                 (QStringList{QStringLiteral("keep 1"), QStringLiteral("keep 2"), QStringLiteral("third")}));
        QVERIFY(qInstallMessageHandler(recordingHandler) == recordingHandler);
    }

private:
    QtMessageHandler m_testHandler = nullptr;
};

DOMIVOX_TEST_MAIN(LogCaptureTest, QCoreApplication)
#include "tst_logcapture.moc"
