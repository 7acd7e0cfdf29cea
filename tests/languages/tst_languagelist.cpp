/*
 * Checks how the program's languages are derived from the names of translation files: the codes
 * found in a folder, the code cut out of one file name, and the name displayed for a code. The
 * folder tests create their own folders under the root of the test environment. The other tests
 * each run over a table of inputs and expected results. No test relies on what another one leaves
 * behind.
 */
#include "core/LanguageList.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

class TestLanguageList : public QObject
{
    Q_OBJECT

private slots:
    void languageCodes_folderOfTranslations_codesInListingOrder();
    void languageCodes_emptyOrMissingFolder_none();
    void languageCode_data();
    void languageCode();
    void languageName_data();
    void languageName();
};

void TestLanguageList::languageCodes_folderOfTranslations_codesInListingOrder()
{
    const QString folder = TestEnvironment::current().root() + QStringLiteral("/languages");
    QVERIFY(QDir().mkpath(folder));
    // Qt's own files and other suffixes are not languages of the program.
    for (const char *name : {"lang_nl.qm", "lang_fr.qm", "lang_EN.qm", "lang_de.qm", "lang_pt_BR.qm", "qt_de.qm",
                             "lang_it.ts", "lang_es.qm.bak"}) {
        // The files stay empty, so the codes can come only from their names.
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Five of the eight files count. The order ignores case: EN stands between de and fr, while a
    // comparison by character code would put the capitals first.
    QCOMPARE(languageCodes(folder), QStringList({"de", "EN", "fr", "nl", "pt_BR"}));
}

void TestLanguageList::languageCodes_emptyOrMissingFolder_none()
{
    const QString empty = TestEnvironment::current().root() + QStringLiteral("/empty");
    QVERIFY(QDir().mkpath(empty));
    // A folder without files and one that does not exist give the same empty list.
    QCOMPARE(languageCodes(empty), QStringList());
    QCOMPARE(languageCodes(TestEnvironment::current().root() + QStringLiteral("/missing")), QStringList());
}

void TestLanguageList::languageCode_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("code");

    QTest::newRow("plain") << "lang_fr.qm"
                           << "fr";
    QTest::newRow("with region") << "lang_pt_BR.qm"
                                 << "pt_BR";
    QTest::newRow("capitals kept") << "lang_FR.qm"
                                   << "FR";
    // The code runs from the first underscore to the last dot, so lang_fr.old.qm gives fr.old, and
    // the underscore in pt_BR survives.
    QTest::newRow("dots: cut at the last") << "lang_fr.old.qm"
                                           << "fr.old";
    QTest::newRow("nothing after the underscore") << "lang_.qm"
                                                  << "";
}

void TestLanguageList::languageCode()
{
    QFETCH(QString, fileName);
    QFETCH(QString, code);
    // The :: is needed: inside the class the bare name means the test slot, which takes no
    // arguments.
    QCOMPARE(::languageCode(fileName), code);
}

void TestLanguageList::languageName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");

    // QTestData turns these literals into QString as UTF-8, so this source has to stay in UTF-8
    // for the accented names.
    QTest::newRow("fr") << "fr"
                        << "Français";
    QTest::newRow("en") << "en"
                        << "English";
    QTest::newRow("de") << "de"
                        << "Deutsch";
    QTest::newRow("nl") << "nl"
                        << "Nederlands";
    // The region is left out of the name: pt_BR gives the same name as pt would.
    QTest::newRow("with region") << "pt_BR"
                                 << "Português";
    QTest::newRow("unknown to Qt: its code") << "xx"
                                             << "xx";
}

void TestLanguageList::languageName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(::languageName(code), name);
}

DOMIVOX_TEST_MAIN(TestLanguageList, QCoreApplication)
#include "tst_languagelist.moc"
