// The program started with a stored language shows its window in that language.
#include "core/SettingsStore.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

// Runs the built program as a separate process and reads its window title from outside with
// xdotool. The title differs between the languages, so it tells which one was loaded.
class TestStartupLanguage : public QObject
{
    Q_OBJECT

private slots:
    void storedLanguage_windowInThatLanguage_data();
    void storedLanguage_windowInThatLanguage();

private:
    static bool windowShown(qint64 pid, const QString &title);
};

bool TestStartupLanguage::windowShown(qint64 pid, const QString &title)
{
    // The window takes a while to appear, so xdotool is started again after each miss, with a
    // pause of 100 ms, for up to 20 s.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // --all: the window must match every condition, not any.
        QProcess search;
        // The name is a regular expression. The anchors make it match the whole title, so a longer
        // title that merely contains this one does not count.
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
                      QLatin1Char('^') + title + QLatin1Char('$')});
        // xdotool exits with an error code when no window matches, which here only means to try
        // again.
        if (search.waitForFinished() && search.exitCode() == 0)
            return true;
        QThread::msleep(100);
    }
    return false;
}

void TestStartupLanguage::storedLanguage_windowInThatLanguage_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");

    QTest::newRow("nothing stored: French") << QString() << QString() << "Domivox - Configuration";
    // The key is in small letters here and has a capital in the rows below: both spellings must
    // take effect.
    QTest::newRow("written as lang: German") << "lang"
                                             << "de"
                                             << "Domivox - Einrichtung";
    QTest::newRow("Lang: Dutch") << "Lang"
                                 << "nl"
                                 << "Domivox - Configuratie";
    QTest::newRow("Lang: English") << "Lang"
                                   << "en"
                                   << "Domivox - Setup";
    QTest::newRow("no translation file: French") << "Lang"
                                                 << "xx"
                                                 << "Domivox - Configuration";
}

void TestStartupLanguage::storedLanguage_windowInThatLanguage()
{
    QFETCH(QString, key);
    QFETCH(QString, code);
    QFETCH(QString, title);

    QFile::remove(TestEnvironment::current().settingsFile());
    // The row without a key leaves the settings file absent, as on a first start.
    if (!key.isEmpty()) {
        SettingsStore store;
        store.setValue(key, code);
    }
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(TestEnvironment::runDir() + QStringLiteral("/domivox"), QStringList());
    QVERIFY(program.waitForStarted());
    // Kept for later instead of checked at once: a failed check returns from the test and would
    // leave the program running.
    const bool shown = windowShown(program.processId(), title);
    program.terminate();
    QVERIFY(program.waitForFinished());
    QVERIFY2(shown, qPrintable(QStringLiteral("no window titled ") + title));
}

DOMIVOX_TEST_MAIN(TestStartupLanguage, QCoreApplication)
#include "tst_startuplanguage.moc"
