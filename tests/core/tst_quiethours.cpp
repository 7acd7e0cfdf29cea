/*
 * Checks when notifications are to be held back: first the bare time comparison, then the decision
 * taken from stored options. inQuietHours gets three times and touches no settings. quietState
 * reads the switch, the hours option and the two times from a store, and answers with a reason and
 * the time at which the quiet ends. The settings file is shared, so init deletes it before the
 * options of a row are written.
 */
#include "core/QuietHours.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QFile>

// The tables hold one row for each boundary or combination, and the test function of the same name
// runs once per row.
class TestQuietHours : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void inQuietHours_data();
    void inQuietHours();
    void quietState_storedOptions_data();
    void quietState_storedOptions();

private:
    static void storeAll(const QVariantMap &stored);
};

// Qt Test calls this before each data row as well as each test function, so options stored for one
// row do not reach the next.
void TestQuietHours::init()
{
    QFile::remove(TestEnvironment::current().settingsFile());
}

void TestQuietHours::inQuietHours_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    QTest::addColumn<bool>("quiet");

    // The start belongs to the quiet time and the end does not. A start later than the end spans
    // midnight: from 22:00 to 07:00, 22:00 and 06:59:59 are quiet, 07:00 and 21:59:59 are not.
    const QTime night(22, 0), morning(7, 0);
    QTest::newRow("across midnight: evening before") << QTime(21, 59, 59) << night << morning << false;
    QTest::newRow("across midnight: at the start") << night << night << morning << true;
    QTest::newRow("across midnight: before midnight") << QTime(23, 59, 59, 999) << night << morning << true;
    QTest::newRow("across midnight: at midnight") << QTime(0, 0) << night << morning << true;
    QTest::newRow("across midnight: small hours") << QTime(3, 0) << night << morning << true;
    QTest::newRow("across midnight: just before the end") << QTime(6, 59, 59) << night << morning << true;
    QTest::newRow("across midnight: at the end") << morning << night << morning << false;
    QTest::newRow("across midnight: midday") << QTime(12, 0) << night << morning << false;
    QTest::newRow("same day: inside") << QTime(13, 30) << QTime(13, 0) << QTime(15, 0) << true;
    QTest::newRow("same day: before") << QTime(12, 59) << QTime(13, 0) << QTime(15, 0) << false;
    QTest::newRow("same day: at the end") << QTime(15, 0) << QTime(13, 0) << QTime(15, 0) << false;
    QTest::newRow("same day: at midnight") << QTime(0, 0) << QTime(13, 0) << QTime(15, 0) << false;
    QTest::newRow("from midnight") << QTime(0, 0) << QTime(0, 0) << morning << true;
    // An end of 00:00 is earlier than the start, so it counts as a span across midnight: 23:59 is
    // quiet and 00:00, the end, is not.
    QTest::newRow("until midnight: last minute") << QTime(23, 59) << night << QTime(0, 0) << true;
    QTest::newRow("until midnight: midnight itself") << QTime(0, 0) << night << QTime(0, 0) << false;
    // Equal times make an empty span, not a whole day.
    QTest::newRow("equal times: never quiet") << night << night << night << false;
}

void TestQuietHours::inQuietHours()
{
    QFETCH(QTime, now);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    QFETCH(bool, quiet);
    // The leading :: is needed because the test method has the same name and would hide the
    // function under test.
    QCOMPARE(::inQuietHours(now, start, end), quiet);
}

void TestQuietHours::storeAll(const QVariantMap &stored)
{
    // This store goes out of scope before the test opens its own to read the values.
    SettingsStore settings;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

void TestQuietHours::quietState_storedOptions_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QTime>("until");

    const QString dnd = QLatin1String(SettingsKey::DoNotDisturb);
    const QString hours = QLatin1String(SettingsKey::QuietHours);
    const QString start = QLatin1String(SettingsKey::QuietStart);
    const QString end = QLatin1String(SettingsKey::QuietEnd);
    // The reasons travel as int, so the enum need not be declared as a metatype for the column.
    const int none = int(QuietReason::None);
    const int byHours = int(QuietReason::QuietHours);
    const int bySwitch = int(QuietReason::DoNotDisturb);
    // At 03:00 the default night would apply, so this shows that the hours are off unless switched
    // on. A null QTime means that no end is given.
    QTest::newRow("nothing stored") << QVariantMap() << QTime(3, 0) << none << QTime();
    QTest::newRow("switch on, midday") << QVariantMap{{dnd, true}} << QTime(12, 0) << bySwitch << QTime();
    QTest::newRow("hours on, default night") << QVariantMap{{hours, true}} << QTime(3, 0) << byHours << QTime(7, 0);
    QTest::newRow("hours on, default day") << QVariantMap{{hours, true}} << QTime(12, 0) << none << QTime();
    QTest::newRow("hours off, stored night")
        << QVariantMap{{start, "01:00"}, {end, "05:00"}} << QTime(3, 0) << none << QTime();
    QTest::newRow("hours on, stored times")
        << QVariantMap{{hours, true}, {start, "12:30"}, {end, "14:00"}} << QTime(13, 0) << byHours << QTime(14, 0);
    // The unreadable start is replaced by 22:00 and the absent end by 07:00, so 22:30 is quiet
    // until 07:00.
    QTest::newRow("hours on, start not a time: default 22:00")
        << QVariantMap{{hours, true}, {start, "noon"}} << QTime(22, 30) << byHours << QTime(7, 0);
    QTest::newRow("switch off, hours on, outside")
        << QVariantMap{{dnd, false}, {hours, true}} << QTime(8, 0) << none << QTime();
    // The switch holds after the hours end: it is what the resident must switch off.
    QTest::newRow("switch and hours both on, inside the hours")
        << QVariantMap{{dnd, true}, {hours, true}} << QTime(3, 0) << bySwitch << QTime();
}

void TestQuietHours::quietState_storedOptions()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QTime, now);
    QFETCH(int, reason);
    QFETCH(QTime, until);

    storeAll(stored);
    // A fixed date keeps the result independent of the day the test runs; the expected end is a
    // time of day alone.
    const QuietState state = quietState(SettingsStore(), QDateTime(QDate(2026, 12, 31), now));
    QCOMPARE(int(state.reason), reason);
    QCOMPARE(state.until, until);
}

DOMIVOX_TEST_MAIN(TestQuietHours, QCoreApplication)
#include "tst_quiethours.moc"
