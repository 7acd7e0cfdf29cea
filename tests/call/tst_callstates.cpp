/*
 * Checks how the library's call states become what the application reports: a text, a numeric
 * code, and whether the engine stops before or after that report. A single data-driven test passes
 * each listed state to callStateEvent and compares the whole result with its row.
 */
#include "call/CallCodes.h"
#include "call/CallStateEvent.h"
#include "tests/support/TestMain.h"

Q_DECLARE_METATYPE(LinphoneCallState)
Q_DECLARE_METATYPE(CallStateEvent::Stop)

class CallStatesTest : public QObject
{
    Q_OBJECT

private slots:
    void libraryStates_data()
    {
        QTest::addColumn<LinphoneCallState>("libraryState");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<CallStateEvent::Stop>("stop");

        QTest::newRow("OutgoingRinging") << LinphoneCallStateOutgoingRinging << "It is now ringing remotely !"
                                         << int(STATE_RINGING) << CallStateEvent::NoStop;
        // Handled, since it has a text, but its code is 0 where ringing has one of its own.
        QTest::newRow("OutgoingEarlyMedia")
            << LinphoneCallStateOutgoingEarlyMedia << "Receiving some early media" << 0 << CallStateEvent::NoStop;
        QTest::newRow("Connected") << LinphoneCallStateConnected << "We are connected !" << 0 << CallStateEvent::NoStop;
        QTest::newRow("StreamsRunning") << LinphoneCallStateStreamsRunning << "Media streams established !"
                                        << int(STATE_STREAMS_RUNNING) << CallStateEvent::NoStop;
        // An error is reported first and the engine stopped afterwards; End and Released below
        // expect the reverse order.
        QTest::newRow("Error") << LinphoneCallStateError << "Call Error." << int(STATE_CALL_ERROR)
                               << CallStateEvent::EmitThenStop;
        QTest::newRow("End") << LinphoneCallStateEnd << "Call is terminated." << int(STATE_CALL_ENDED)
                             << CallStateEvent::StopThenEmit;
        // Asks for a stop just as End does, although its code is 0.
        QTest::newRow("Released") << LinphoneCallStateReleased << "Call released !" << 0
                                  << CallStateEvent::StopThenEmit;
        // States that must give an unhandled event. The rows come from a loop, so the state's
        // number keeps their names apart.
        for (LinphoneCallState other :
             {LinphoneCallStateIdle, LinphoneCallStateIncomingReceived, LinphoneCallStatePushIncomingReceived,
              LinphoneCallStateOutgoingInit, LinphoneCallStateOutgoingProgress, LinphoneCallStatePausing,
              LinphoneCallStatePaused, LinphoneCallStateUpdating})
            QTest::addRow("unhandled %d", int(other)) << other << QString() << 0 << CallStateEvent::NoStop;
    }

    void libraryStates()
    {
        QFETCH(LinphoneCallState, libraryState);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(CallStateEvent::Stop, stop);

        const CallStateEvent event = callStateEvent(libraryState);
        // The text column doubles as the expectation here: an empty text means the event must say
        // it is not handled.
        QCOMPARE(event.handled(), !text.isEmpty());
        QCOMPARE(QString::fromLatin1(event.text), text);
        QCOMPARE(event.code, code);
        QCOMPARE(event.stop, stop);
    }
};

DOMIVOX_TEST_MAIN(CallStatesTest, QCoreApplication)
#include "tst_callstates.moc"
