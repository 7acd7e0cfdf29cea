/*
 * Runs checkRegistrationInput() over a table of e-mail and telephone pairs and compares the
 * verdict with the expected enumerator; the rows share no state.
 */
#include "controller/RegistrationInput.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>

// Qt Test keeps table cells by meta-type, so addColumn and QFETCH would not compile for this
// enumeration without the declaration.
Q_DECLARE_METATYPE(RegistrationInput)

class TestRegistrationInput : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
};

void TestRegistrationInput::check_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<RegistrationInput>("expected");

    const QString number = QStringLiteral("0601020304");
    const QString email = QStringLiteral("resident@example.org");
    QTest::newRow("both fine") << email << number << RegistrationInput::Valid;
    // The spaces are outside the values only, so both fields have to be accepted with their outer
    // blanks; a blank within the address is refused by a later row.
    QTest::newRow("blanks around both") << "  " + email + " "
                                        << " " + number << RegistrationInput::Valid;
    QTest::newRow("international, written out") << email << "+33 (0)6 01-02.03.04" << RegistrationInput::Valid;
    QTest::newRow("a sub-domain") << "r.dupont@mail.example.fr" << number << RegistrationInput::Valid;
    // Three spaces count as a missing address, not as a malformed one.
    QTest::newRow("e-mail blank") << "   " << number << RegistrationInput::EmailMissing;
    QTest::newRow("no at sign") << "resident.example.org" << number << RegistrationInput::EmailMalformed;
    QTest::newRow("no dot in the domain") << "resident@localhost" << number << RegistrationInput::EmailMalformed;
    QTest::newRow("two at signs") << "a@b@example.org" << number << RegistrationInput::EmailMalformed;
    QTest::newRow("a blank inside") << "resi dent@example.org" << number << RegistrationInput::EmailMalformed;
    QTest::newRow("ends with a dot") << "resident@example." << number << RegistrationInput::EmailMalformed;
    QTest::newRow("number blank") << email << "" << RegistrationInput::NumberMissing;
    // The plus is accepted in front of digits, as in the international row, but it is no number by
    // itself.
    QTest::newRow("a plus alone") << email << "+" << RegistrationInput::NumberMalformed;
    QTest::newRow("letters") << email << "06 01 AB" << RegistrationInput::NumberMalformed;
    QTest::newRow("a plus inside") << email << "06+01" << RegistrationInput::NumberMalformed;
    // Each field would be refused alone, and only one result can be returned, so this row fixes
    // the order of the checks.
    QTest::newRow("both wrong: the e-mail first") << "x"
                                                  << "y" << RegistrationInput::EmailMalformed;
}

void TestRegistrationInput::check()
{
    QFETCH(QString, email);
    QFETCH(QString, telephone);
    QFETCH(RegistrationInput, expected);
    QCOMPARE(checkRegistrationInput(email, telephone), expected);
}

DOMIVOX_TEST_MAIN(TestRegistrationInput, QCoreApplication)
#include "tst_registrationinput.moc"
