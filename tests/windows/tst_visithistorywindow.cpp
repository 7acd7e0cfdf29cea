#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"
#include "core/VisitHistory.h"
#include "tests/support/TestMain.h"
#include "windows/VisitHistoryWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <memory>

#include <sys/stat.h>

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
    void hostileStill_noPicture_othersShown_data();
    void hostileStill_noPicture_othersShown();
    void hidden_readsNothing_shownOrRefreshed_readsInTheBackground();

private:
    // The id of the visit added.
    QString addVisit(const QString &panel, int minutesAgo, VisitOutcome outcome, bool withStill = false,
                     const QString &doorKey = QString());
    QTreeWidgetItem *item(const QString &panel);
    std::unique_ptr<VisitHistoryWindow> openWindow();
    template<typename T>
    T *child(const char *name)
    {
        return window->findChild<T *>(QLatin1String(name));
    }
    QTreeWidget *list() { return child<QTreeWidget>("visitList"); }
    QString folder() const { return TestEnvironment::current().root() + QStringLiteral("/visits"); }

    std::unique_ptr<VisitHistoryWindow> window;
    QDateTime now;
};

void TestVisitHistoryWindow::init()
{
    window.reset();
    QDir(folder()).removeRecursively();
    QFile::remove(TestEnvironment::current().settingsFile());
    now = QDateTime::currentDateTimeUtc();
}

QString TestVisitHistoryWindow::addVisit(const QString &panel, int minutesAgo, VisitOutcome outcome, bool withStill,
                                         const QString &doorKey)
{
    VisitHistory history(folder());
    Visit visit;
    visit.panel = panel;
    visit.time = now.addSecs(-60 * minutesAgo);
    visit.outcome = outcome;
    visit.doorKey = doorKey;
    visit.talkSeconds = outcome == VisitOutcome::Answered ? 75 : 0;
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    if (!history.add(visit) || (withStill && !picture.save(history.stillPath(visit.id), "JPG"))) {
        QTest::qFail("the visit could not be planted", __FILE__, __LINE__);
        return QString();
    }
    return visit.id;
}

QTreeWidgetItem *TestVisitHistoryWindow::item(const QString &panel)
{
    const QList<QTreeWidgetItem *> found = list()->findItems(panel, Qt::MatchExactly, VisitHistoryWindow::PanelColumn);
    return found.size() == 1 ? found.first() : nullptr;
}

// Shown, with its list read.
std::unique_ptr<VisitHistoryWindow> TestVisitHistoryWindow::openWindow()
{
    auto opened = std::make_unique<VisitHistoryWindow>(folder());
    opened->show();
    auto *status = opened->findChild<QLabel *>(QStringLiteral("status"));
    [&] { QTRY_VERIFY(!status->text().isEmpty()); }();
    return opened;
}

void TestVisitHistoryWindow::shown_newestFirst_outcomesThumbnailsAndDoorKeys()
{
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
    QCOMPARE(answered->text(VisitHistoryWindow::DoorColumn), QStringLiteral("Ouverte"));
    QTRY_VERIFY(!answered->icon(VisitHistoryWindow::TimeColumn).isNull());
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
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(answered).center());
    QTRY_VERIFY(!still->pixmap(Qt::ReturnByValue).isNull());
    const QImage shown = still->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(shown.width() > 64);
    QCOMPARE(shown.pixelColor(shown.rect().center()).red() / 10, 20);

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
    file.write("{\"time\":");
    file.close();
    window = openWindow();

    QCOMPARE(list()->topLevelItemCount(), 1);
    QCOMPARE(list()->topLevelItem(0)->text(VisitHistoryWindow::OutcomeColumn), QStringLiteral("Refusée"));
    auto *problems = child<QLabel>("problems");
    QVERIFY(problems->isVisible());
    QVERIFY2(problems->text().contains(QDir::toNativeSeparators(damaged)), qPrintable(problems->text()));
    QVERIFY(QFile::exists(damaged));
}

void TestVisitHistoryWindow::showing_isTheLook_missedCountBackToZero()
{
    addVisit(QStringLiteral("hall"), 30, VisitOutcome::Missed);
    addVisit(QStringLiteral("hall"), 20, VisitOutcome::Missed);
    const auto visits = [this] { return VisitHistory(folder()).load().visits; };
    QCOMPARE(unseenMissedVisits(SettingsStore(), visits()).count, 2);

    window = std::make_unique<VisitHistoryWindow>(folder());
    QSignalSpy seen(window.get(), &VisitHistoryWindow::seen);
    window->show();
    QCOMPARE(seen.count(), 1);
    QCOMPARE(unseenMissedVisits(SettingsStore(), visits()).count, 0);

    // A ring while the window is hidden counts again, until the next look.
    window->hide();
    now = QDateTime::currentDateTimeUtc().addSecs(1);
    addVisit(QStringLiteral("garage"), 0, VisitOutcome::Missed);
    window->refresh();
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
    box->button(QMessageBox::StandardButton(answer))->click();
    QCOMPARE(cleared.count(), left == 0 ? 1 : 0);
    QTRY_COMPARE(list()->topLevelItemCount(), left);
    QCOMPARE(VisitHistory(folder()).load().visits.size(), left);
    QCOMPARE(QDir(folder()).entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), left / 2);
    QCOMPARE(child<QPushButton>("B_CLEAR")->isEnabled(), left > 0);
}

void TestVisitHistoryWindow::historyOff_saysSo()
{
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

void TestVisitHistoryWindow::hostileStill_noPicture_othersShown_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("JPEG claiming 23000 by 23000") << "lying JPEG";
    QTest::newRow("JPEG wider than any call's picture") << "wide JPEG";
    QTest::newRow("PNG under a still's name") << "PNG";
    QTest::newRow("FIFO") << "FIFO";
    QTest::newRow("link to the memory map") << "link";
}

void TestVisitHistoryWindow::hostileStill_noPicture_othersShown()
{
    QFETCH(QString, kind);

    addVisit(QStringLiteral("good"), 30, VisitOutcome::Answered, true);
    // Newer, so read first: by the time the good thumbnail shows, this one has been read.
    const QString id = addVisit(QStringLiteral("hostile"), 5, VisitOutcome::Answered);
    QVERIFY(!id.isEmpty());
    const QString path = VisitHistory(folder()).stillPath(id);
    if (kind == QLatin1String("lying JPEG")) {
        QImage small(16, 16, QImage::Format_RGB32);
        small.fill(Qt::gray);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(small.save(&buffer, "JPG"));
        QByteArray bytes = buffer.data();
        // The frame header (SOF0): marker, length, precision, then height and width.
        const int frame = bytes.indexOf(QByteArray("\xff\xc0", 2));
        QVERIFY(frame > 0);
        for (int at : {frame + 5, frame + 7}) {
            bytes[at] = char(23000 >> 8);
            bytes[at + 1] = char(23000 & 0xff);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    } else if (kind == QLatin1String("wide JPEG")) {
        QImage wide(5000, 8, QImage::Format_RGB32);
        wide.fill(Qt::gray);
        QVERIFY(wide.save(path, "JPG"));
    } else if (kind == QLatin1String("PNG")) {
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(path, "PNG"));
    } else if (kind == QLatin1String("FIFO")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), path));
    }
    window = openWindow();

    QCOMPARE(list()->topLevelItemCount(), 2);
    QTRY_VERIFY(!item(QStringLiteral("good"))->icon(VisitHistoryWindow::TimeColumn).isNull());
    QVERIFY(item(QStringLiteral("hostile"))->icon(VisitHistoryWindow::TimeColumn).isNull());
    QTreeWidgetItem *hostile = item(QStringLiteral("hostile"));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, list()->visualItemRect(hostile).center());
    QTRY_COMPARE(child<QLabel>("still")->text(), QStringLiteral("Pas d'image pour cette visite."));
    QVERIFY(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
}

void TestVisitHistoryWindow::hidden_readsNothing_shownOrRefreshed_readsInTheBackground()
{
    addVisit(QStringLiteral("hall"), 30, VisitOutcome::Answered, true);
    window = std::make_unique<VisitHistoryWindow>(folder());
    // The language installed at start reaches the hidden window: it reads nothing for it.
    QEvent languageChange(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window.get(), &languageChange);
    window->refresh();
    QTest::qWait(50);
    QCOMPARE(list()->topLevelItemCount(), 0);

    // Shown, it returns at once; the list and its thumbnails follow from the reader.
    window->show();
    QCOMPARE(list()->topLevelItemCount(), 0);
    QTRY_COMPARE(list()->topLevelItemCount(), 1);
    QTRY_VERIFY(!item(QStringLiteral("hall"))->icon(VisitHistoryWindow::TimeColumn).isNull());

    // A ring while it shows: the refresh does not read on the spot either.
    addVisit(QStringLiteral("garage"), 0, VisitOutcome::Missed);
    window->refresh();
    QCOMPARE(list()->topLevelItemCount(), 1);
    QTRY_COMPARE(list()->topLevelItemCount(), 2);
}

DOMIVOX_TEST_MAIN(TestVisitHistoryWindow, QApplication)
#include "tst_visithistorywindow.moc"
