// The warning window as its users meet it: it must never stand between the
// resident and a ring, must close from the keyboard, and must fit on the screen
// whatever the server writes into it.
#include "tests/support/TestMain.h"
#include "windows/dialog_error.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

// Runs one dialog_error member through Qt Test, so every data row meets the same window object and
// cleanup() has to put it away between rows. Each test sets a text, shows the window and waits
// until it is exposed before sending input or measuring, because clicks and sizes mean little
// earlier. The _data slots supply the rows that the slot of the same name fetches.
class TestWarningWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void closesBy_data();
    void closesBy();
    void openWarning_otherWindowTakesClicks();
    void textLength_windowFitsScreen_longTextScrolls_data();
    void textLength_windowFitsScreen_longTextScrolls();

private:
    dialog_error warning;
};

void TestWarningWindow::cleanup()
{
    // Qt Test calls this after every row, failed ones included, so a window left open cannot make
    // the next row's visibility checks pass or fail by accident.
    warning.hide();
}

void TestWarningWindow::closesBy_data()
{
    QTest::addColumn<int>("key");
    // 0 is no key here: it marks the row that closes the window with the mouse.
    QTest::newRow("OK button") << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
}

void TestWarningWindow::closesBy()
{
    QFETCH(int, key);
    warning.setText(QStringLiteral("Communication avec l'interphone impossible !"));
    warning.show();
    QVERIFY(QTest::qWaitForWindowExposed(&warning));
    // The lookup goes by object name, so renaming the button in the dialog breaks this test even
    // if the button still works.
    auto *ok = warning.findChild<QPushButton *>(QStringLiteral("B_OK"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    if (key == 0)
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        QTest::keyClick(&warning, Qt::Key(key));
    QVERIFY(!warning.isVisible());
}

void TestWarningWindow::openWarning_otherWindowTakesClicks()
{
    QPushButton other(QStringLiteral("Décrocher"));
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    warning.setText(QStringLiteral("Une mise à jour est disponible."));
    warning.show();
    warning.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&warning));
    // Attached once both windows are up, so the count of 1 below can come only from the click that
    // follows.
    QSignalSpy clicked(&other, &QPushButton::clicked);
    // Through the window, as the platform delivers it: a modal window would block it.
    QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, other.rect().center());
    QCOMPARE(clicked.count(), 1);
    QVERIFY(warning.isVisible());
}

void TestWarningWindow::textLength_windowFitsScreen_longTextScrolls_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("one line: the designed size") << 1 << false;
    QTest::newRow("5000 lines") << 5000 << true;
}

void TestWarningWindow::textLength_windowFitsScreen_longTextScrolls()
{
    QFETCH(int, lines);
    QFETCH(bool, scrolls);
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QStringLiteral("Ligne %1 du texte du serveur").arg(i);
    warning.setText(text.join(QLatin1String("<br/>")));
    warning.show();
    QVERIFY(QTest::qWaitForWindowExposed(&warning));
    const QRect free = warning.screen()->availableGeometry();
    // Strictly smaller: a window exactly as high as the free area fails too.
    QVERIFY2(warning.height() < free.height(), qPrintable(QString::number(warning.height())));
    QVERIFY(warning.width() <= free.width());
    if (!scrolls)
        QCOMPARE(warning.size(), QSize(406, 200));
    QScrollBar *bar = warning.findChild<QScrollArea *>()->verticalScrollBar();
    // A maximum of 0 means there is nothing to scroll, so the short row also proves that no
    // scrolling appears without need.
    QCOMPARE(bar->maximum() > 0, scrolls);
    if (scrolls) {
        // The end of the text can be reached.
        bar->setValue(bar->maximum());
        auto *message = warning.findChild<QLabel *>(QStringLiteral("Message"));
        // The label keeps its full height inside the scroll area; a label squeezed to the window
        // would cut off lines.
        QVERIFY(message->height() > warning.height());
    }
}

DOMIVOX_TEST_MAIN(TestWarningWindow, QApplication)
#include "tst_warningwindow.moc"
