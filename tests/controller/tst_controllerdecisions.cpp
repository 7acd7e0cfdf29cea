/*
 * Runs decideOffer() and trayState() through tables of facts and expected results. Each row fills
 * a small struct of facts, passes it to the function and compares the answer, with no window, bus
 * or timer involved. Where several facts hold at once, the rows fix which one wins, so a change in
 * the order of the checks inside either function shows up as a failed row.
 */
#include "controller/IncomingCalls.h"
#include "controller/LinkSupervisor.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>

// Qt Test keeps column values as QVariant data, which needs these enums known to the meta-type
// system before a column or a fetch uses them.
Q_DECLARE_METATYPE(OfferAction)
Q_DECLARE_METATYPE(QuietReason)
Q_DECLARE_METATYPE(ConnectionStatus::State)

// The controller's two plain decisions: what a call request leads to, and what the
// tray says of the link and the registration.
class TestControllerDecisions : public QObject
{
    Q_OBJECT

private slots:
    void offer_data();
    void offer();
    void trayState_data();
    void trayState();
};

// The order the rows fix is: a bad address refuses, a ring on a current offer joins it, quiet time
// rings quietly, automatic answer answers if no call is in progress, and anything else is offered.
void TestControllerDecisions::offer_data()
{
    QTest::addColumn<bool>("addressUsable");
    QTest::addColumn<bool>("ringOnOffer");
    QTest::addColumn<QuietReason>("quiet");
    QTest::addColumn<bool>("automaticAnswer");
    QTest::addColumn<bool>("callInProgress");
    QTest::addColumn<OfferAction>("expected");

    const auto none = QuietReason::None;
    QTest::newRow("a ring") << true << false << none << false << false << OfferAction::Offer;
    QTest::newRow("automatic answer") << true << false << none << true << false << OfferAction::AnswerAtOnce;
    // The same facts as the row above plus a call in progress turn AnswerAtOnce into Offer, as
    // answering by itself would cut into that call.
    QTest::newRow("automatic answer during the resident's call: offered, the call kept")
        << true << false << none << true << true << OfferAction::Offer;
    QTest::newRow("a ring during the resident's call") << true << false << none << false << true << OfferAction::Offer;
    QTest::newRow("another ring while the popup shows") << true << true << none << false << false << OfferAction::Join;
    QTest::newRow("another ring while the popup shows, automatic answer")
        << true << true << none << true << false << OfferAction::Join;
    QTest::newRow("do not disturb") << true << false << QuietReason::DoNotDisturb << false << false
                                    << OfferAction::RingQuietly;
    QTest::newRow("quiet hours win over automatic answer")
        << true << false << QuietReason::QuietHours << true << false << OfferAction::RingQuietly;
    // Joining comes before the quiet check, so a repeated ring does not start a second quiet one.
    QTest::newRow("another ring of a quiet one")
        << true << true << QuietReason::QuietHours << false << false << OfferAction::Join;
    QTest::newRow("a bad address is refused, even during an offer")
        << false << true << none << true << false << OfferAction::Refuse;
    QTest::newRow("a bad address in quiet time")
        << false << false << QuietReason::DoNotDisturb << false << false << OfferAction::Refuse;
}

void TestControllerDecisions::offer()
{
    OfferFacts facts;
    // QFETCH declares a local named after its column, so the values are fetched first and then
    // copied into the struct.
    QFETCH(bool, addressUsable);
    QFETCH(bool, ringOnOffer);
    QFETCH(QuietReason, quiet);
    QFETCH(bool, automaticAnswer);
    QFETCH(bool, callInProgress);
    facts.addressUsable = addressUsable;
    facts.ringOnOffer = ringOnOffer;
    facts.quiet = quiet;
    facts.automaticAnswer = automaticAnswer;
    facts.callInProgress = callInProgress;
    // QTEST fetches the named column itself and compares the result with it.
    QTEST(decideOffer(facts), "expected");
}

// The order the rows fix is: logged in, then unreachable, then refused. With none of these,
// registered decides between Connecting and Registering.
void TestControllerDecisions::trayState_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<bool>("loginRefused");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<ConnectionStatus::State>("expected");

    using State = ConnectionStatus::State;
    QTest::newRow("not registered yet") << false << false << false << false << State::Registering;
    QTest::newRow("registered, link opening") << false << false << false << true << State::Connecting;
    QTest::newRow("logged in") << true << false << false << true << State::LoggedIn;
    QTest::newRow("server out of reach") << false << true << false << true << State::Unreachable;
    QTest::newRow("out of reach while registering") << false << true << false << false << State::Unreachable;
    QTest::newRow("login refused") << false << false << true << false << State::LoginRefused;
    // Both facts are true here, and the state chosen is the one that says no server can be reached
    // at all.
    QTest::newRow("out of reach says more than a refusal") << false << true << true << false << State::Unreachable;
    // A late report of a stale attempt does not hide a login on the current link.
    QTest::newRow("logged in, an old attempt failed") << true << true << false << true << State::LoggedIn;
}

void TestControllerDecisions::trayState()
{
    LinkFacts facts;
    QFETCH(bool, loggedIn);
    QFETCH(bool, unreachable);
    QFETCH(bool, loginRefused);
    QFETCH(bool, registered);
    facts.loggedIn = loggedIn;
    facts.serverUnreachable = unreachable;
    facts.loginRefused = loginRefused;
    facts.registered = registered;
    // The leading colons are needed because the test slot has the same name and would hide the
    // function inside this class.
    QTEST(::trayState(facts), "expected");
}

DOMIVOX_TEST_MAIN(TestControllerDecisions, QCoreApplication)
#include "tst_controllerdecisions.moc"
