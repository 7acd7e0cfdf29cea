/*
 * Tests the window that lists past visits, on real visit files in a folder under the test's own
 * root. Each test starts with no window, no visits and no settings; where it needs visits, it
 * writes them with addVisit() before the window reads them. The tests use VisitHistory objects of
 * their own, so the files on disk are what links them to the window. The folder is also read back
 * to check what the window changed or left alone.
 */
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/VisitHistory.h"
#include "tests/support/TestMain.h"
#include "windows/VisitHistoryWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <memory>

class TestVisitHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void shown_newestFirst_outcomesThumbnailsAndDoorKeys();
    void clickOnVisit_showsItsStillLarger_orSaysThereIsNone();
    void damagedFile_namedInTheWindow_otherVisitsListed();
    void showing_isTheLook_missedCountBackToZero();
    void clear_data();
    void clear();
    void historyOff_saysSo();
    void closeButton_hides();

private:
    void addVisit(const QString &panel, int minutesAgo, VisitOutcome outcome, bool withStill = false,
                  const QString &doorKey = QString());
    std::unique_ptr<VisitHistoryWindow> openWindow();
    template<typename T>
    T *child(const char *name)
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QTreeWidget *list() { return child<QTreeWidget>("visitList"); }
    QString folder() const { return TestEnvironment::current().root() + QStringLiteral("/visits"); }

    std::unique_ptr<VisitHistoryWindow> window;
    // The time base for the visits' ages, so that several addVisit() calls keep exact distances
    // from each other.
    QDateTime now;
};

void TestVisitHistoryWindow::init()
{
    // The old window goes first, so it is not left open on a folder that is being deleted.
    window.reset();
    QDir(folder()).removeRecursively();
    QFile::remove(TestEnvironment::current().settingsFile());
    now = QDateTime::currentDateTimeUtc();
}

// Writes a visit dated minutesAgo before now, with a one-colour picture as its still if asked. A
// failed QVERIFY leaves only this method: the calling test is marked as failed but goes on.
void TestVisitHistoryWindow::addVisit(const QString &panel, int minutesAgo, VisitOutcome outcome, bool withStill,
                                      const QString &doorKey)
{
    VisitHistory history(folder());
    Visit visit;
    visit.panel = panel;
    visit.time = now.addSecs(-60 * minutesAgo);
    visit.outcome = outcome;
    visit.doorKey = doorKey;
    // The 75 seconds are what the list shows as 1:15. A visit answered automatically gets no talk
    // time here.
    visit.talkSeconds = outcome == VisitOutcome::Answered ? 75 : 0;
    QVERIFY(history.add(visit));
    if (withStill) {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(QColor(200, 120, 40));
        // Saved after add(), under the path that the history gives for this visit's id; the test
        // makes up no file name.
        QVERIFY(picture.save(history.stillPath(visit.id), "JPG"));
    }
}

std::unique_ptr<VisitHistoryWindow> TestVisitHistoryWindow::openWindow()
{
    auto opened = std::make_unique<VisitHistoryWindow>(folder());
    opened->show();
    return opened;
}

void TestVisitHistoryWindow::shown_newestFirst_outcomesThumbnailsAndDoorKeys()
{
    // Added in the order 30, 5, 60 minutes ago, so that neither the order of writing nor its
    // reverse gives the expected 5, 30, 60.
    addVisit(QStringLiteral("hall"), 30, VisitOutcome::Answered, true, QStringLiteral("button"));
    addVisit(QStringLiteral("garage"), 5, VisitOutcome::Missed);
    addVisit(QStringLiteral("hall"), 60, VisitOutcome::AnsweredAutomatically, false, QStringLiteral("2"));
    window = openWindow();

    QCOMPARE(list()->topLevelItemCount(), 3);
    const QTreeWidgetItem *newest = list()->topLevelItem(0);
    QCOMPARE(newest->text(VisitHistoryWindow::PanelColumn), QStringLiteral("garage"));
    QCOMPARE(newest->text(VisitHistoryWindow::OutcomeColumn), QStringLiteral("Manquée"));
    QVERIFY(newest->icon(VisitHistoryWindow::TimeColumn).isNull());
    const QTreeWidgetItem *answered = list()->topLevelItem(1);
    QCOMPARE(answered->text(VisitHistoryWindow::OutcomeColumn), QStringLiteral("Répondue"));
    QCOMPARE(answered->text(VisitHistoryWindow::TalkColumn), QStringLiteral("1:15"));
    // The door key "button" gives plain Ouverte, while the digit 2 of the oldest visit is named in
    // brackets.
    QCOMPARE(answered->text(VisitHistoryWindow::DoorColumn), QStringLiteral("Ouverte"));
    QVERIFY(!answered->icon(VisitHistoryWindow::TimeColumn).isNull());
    const QTreeWidgetItem *oldest = list()->topLevelItem(2);
    QCOMPARE(oldest->text(VisitHistoryWindow::OutcomeColumn), QStringLiteral("Répondue automatiquement"));
    QCOMPARE(oldest->text(VisitHistoryWindow::DoorColumn), QStringLiteral("Ouverte (touche 2)"));
    QVERIFY(!child<QLabel>("problems")->isVisible());
}

void TestVisitHistoryWindow::clickOnVisit_showsItsStillLarger_orSaysThereIsNone()
{
    addVisit(QStringLiteral("hall"), 30, VisitOutcome::Answered, true);
    addVisit(QStringLiteral("garage"), 5, VisitOutcome::Missed);
    window = openWindow();
    auto *still = child<QLabel>("still");

    QTreeWidgetItem *answered = list()->topLevelItem(1);
    // Mouse events of an item view go to its viewport, and visualItemRect() is in the viewport's
    // coordinates.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(answered).center());
    QTRY_VERIFY(!still->pixmap(Qt::ReturnByValue).isNull());
    const QImage shown = still->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(shown.width() > 64);
    // Integer division turns any red from 200 to 209 into 20, which leaves some room above the
    // painted 200 for JPEG's losses.
    QCOMPARE(shown.pixelColor(shown.rect().center()).red() / 10, 20);

    // Comes after the visit with a still, so the text has to replace a picture already shown.
    QTreeWidgetItem *missed = list()->topLevelItem(0);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(missed).center());
    QTRY_COMPARE(still->text(), QStringLiteral("Pas d'image pour cette visite."));
}

void TestVisitHistoryWindow::damagedFile_namedInTheWindow_otherVisitsListed()
{
    addVisit(QStringLiteral("hall"), 30, VisitOutcome::Declined);
    const QString damaged = folder() + QStringLiteral("/20260101T000000000.visit");
    QFile file(damaged);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // JSON cut off after its first key: the file is named like a visit but cannot be parsed as
    // one.
    file.write("{\"time\":");
    file.close();
    window = openWindow();

    QCOMPARE(list()->topLevelItemCount(), 1);
    QCOMPARE(list()->topLevelItem(0)->text(VisitHistoryWindow::OutcomeColumn), QStringLiteral("Refusée"));
    auto *problems = child<QLabel>("problems");
    QVERIFY(problems->isVisible());
    QVERIFY2(problems->text().contains(QDir::toNativeSeparators(damaged)), qPrintable(problems->text()));
    // Loading must leave the damaged file where it is.
    QVERIFY(QFile::exists(damaged));
}

void TestVisitHistoryWindow::showing_isTheLook_missedCountBackToZero()
{
    addVisit(QStringLiteral("hall"), 30, VisitOutcome::Missed);
    addVisit(QStringLiteral("hall"), 20, VisitOutcome::Missed);
    const auto visits = [this] { return VisitHistory(folder()).load().visits; };
    QCOMPARE(unseenMissedVisits(SettingsStore(), visits()).count, 2);

    // openWindow() would show the window before the spy is connected, and the seen signal sent
    // during show() would be missed.
    window = std::make_unique<VisitHistoryWindow>(folder());
    QSignalSpy seen(window.get(), &VisitHistoryWindow::seen);
    window->show();
    QCOMPARE(seen.count(), 1);
    QCOMPARE(unseenMissedVisits(SettingsStore(), visits()).count, 0);

    // A ring while the window is hidden counts again, until the next look.
    window->hide();
    // One second ahead puts the new visit after the look without a wait; with 0 minutes,
    // addVisit() uses this time as it is.
    now = QDateTime::currentDateTimeUtc().addSecs(1);
    addVisit(QStringLiteral("garage"), 0, VisitOutcome::Missed);
    window->refresh();
    // Refreshing a hidden window is not a look: no second signal comes, and the new visit stays
    // unseen.
    QCOMPARE(seen.count(), 1);
    QCOMPARE(unseenMissedVisits(SettingsStore(), visits()).count, 1);
}

void TestVisitHistoryWindow::clear_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");

    QTest::newRow("confirmed: all gone") << int(QMessageBox::Yes) << 0;
    QTest::newRow("refused: all kept") << int(QMessageBox::No) << 2;
}

void TestVisitHistoryWindow::clear()
{
    QFETCH(int, answer);
    QFETCH(int, left);

    addVisit(QStringLiteral("hall"), 30, VisitOutcome::Answered, true);
    addVisit(QStringLiteral("hall"), 20, VisitOutcome::Missed);
    window = openWindow();
    QSignalSpy cleared(window.get(), &VisitHistoryWindow::cleared);
    QTest::mouseClick(child<QPushButton>("B_CLEAR"), Qt::LeftButton);
    // Asked without blocking the program, and modal to this window only.
    auto *box = window->findChild<QMessageBox *>(QStringLiteral("clearQuestion"));
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    QCOMPARE(list()->topLevelItemCount(), 2);
    // The clearing has to be done by the time click() returns, since the checks below do not wait.
    box->button(QMessageBox::StandardButton(answer))->click();
    QCOMPARE(cleared.count(), left == 0 ? 1 : 0);
    QCOMPARE(list()->topLevelItemCount(), left);
    QCOMPARE(VisitHistory(folder()).load().visits.size(), left);
    // One of the two visits has a still, so left / 2 is the number of pictures: 0 / 2 is 0 and 2 /
    // 2 is 1.
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), left / 2);
    QCOMPARE(child<QPushButton>("B_CLEAR")->isEnabled(), left > 0);
}

void TestVisitHistoryWindow::historyOff_saysSo()
{
    // Zero days means that no history is kept. The setting is stored before the window opens, so
    // it is there when the status text is first filled in.
    SettingsStore().setValue(QLatin1String(SettingsKey::HistoryDays), 0);
    window = openWindow();
    QCOMPARE(child<QLabel>("status")->text(),
             QStringLiteral("L'historique des visites est désactivé dans les options."));
}

void TestVisitHistoryWindow::closeButton_hides()
{
    window = openWindow();
    QTest::mouseClick(child<QPushButton>("B_Close"), Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

DOMIVOX_TEST_MAIN(TestVisitHistoryWindow, QApplication)
#include "tst_visithistorywindow.moc"
