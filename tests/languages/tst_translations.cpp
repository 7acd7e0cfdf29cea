/*
 * Checks the translations at both ends: the compiled files beside the built program, loaded
 * through QTranslator, and the .ts sources, read as XML. The source texts are French, so French
 * needs no translations and is also what appears when one is missing. Tests that install a
 * translator in the application take it out again, because it would otherwise answer in later
 * tests. For the sources, one loop follows the elements of the file and hands each translation
 * element to a helper, which reads it to its end tag.
 */
#include "core/LanguageList.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

// The translation files that the build lays out beside the program, and their sources.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void programTree_holdsTheFourLanguages();
    void applicationTranslation_data();
    void applicationTranslation();
    void textMissingFromTranslation_showsFrench();
    void qtTranslation_loadsWithTheModulesItPointsTo_data();
    void qtTranslation_loadsWithTheModulesItPointsTo();
    void translationSources_everyTextTranslated_data();
    void translationSources_everyTextTranslated();

private:
    static QString languagesFolder() { return TestEnvironment::runDir() + QStringLiteral("/languages/"); }
};

void TestTranslations::programTree_holdsTheFourLanguages()
{
    // An exact list: a language that was not built fails here, and so does an additional one.
    QCOMPARE(languageCodes(languagesFolder()), QStringList({"de", "en", "fr", "nl"}));
}

void TestTranslations::applicationTranslation_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    // The ampersand marks the shortcut letter and may move with the translation, here from F to c.
    QTest::newRow("de") << "de"
                        << "Configuration"
                        << "&Fermer"
                        << "S&chließen";
    QTest::newRow("en") << "en"
                        << "MultimediaTest"
                        << "Microphone absent"
                        << "No microphone";
    QTest::newRow("nl") << "nl"
                        << "Configuration"
                        << "&Décroché automatique"
                        << "&Automatisch opnemen";
    // The French file must exist and load even though the expected text is the source text itself.
    QTest::newRow("fr: the source texts stand") << "fr"
                                                << "Configuration"
                                                << "&Fermer"
                                                << "&Fermer";
}

void TestTranslations::applicationTranslation()
{
    QFETCH(QString, code);
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, expected);

    QTranslator translator;
    // load adds the .qm suffix itself and returns false when it finds no file.
    QVERIFY(translator.load(QStringLiteral("lang_%1").arg(code), languagesFolder()));
    QCoreApplication::installTranslator(&translator); // refused when empty (French)
    // qPrintable encodes in the local 8-bit encoding while translate reads UTF-8, so the accents
    // in the nl row depend on a UTF-8 locale.
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(source)), expected);
    // A failed comparison returns before this line. The destructor of the translator then removes
    // it from the application.
    QCoreApplication::removeTranslator(&translator);
}

void TestTranslations::textMissingFromTranslation_showsFrench()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("lang_de"), languagesFolder()));
    QCoreApplication::installTranslator(&translator);
    QCOMPARE(QCoreApplication::translate("Configuration", "Un texte sans traduction"),
             QStringLiteral("Un texte sans traduction"));
    QCoreApplication::removeTranslator(&translator);
}

void TestTranslations::qtTranslation_loadsWithTheModulesItPointsTo_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("cancel");

    // English has no row because Cancel is already Qt's own source text.
    QTest::newRow("de") << "de"
                        << "Abbrechen";
    QTest::newRow("fr") << "fr"
                        << "Annuler";
    QTest::newRow("nl") << "nl"
                        << "Annuleren";
}

void TestTranslations::qtTranslation_loadsWithTheModulesItPointsTo()
{
    QFETCH(QString, code);
    QFETCH(QString, cancel);

    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("qt_") + code, languagesFolder()));
    // Asks this translator directly, without installing it, so no other one can supply the word.
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), cancel);
}

void TestTranslations::translationSources_everyTextTranslated_data()
{
    QTest::addColumn<QString>("code");
    // French is left out, since its texts are the sources themselves.
    for (const char *code : {"en", "de", "nl"})
        QTest::newRow(code) << QString::fromLatin1(code);
}

// The text of the translation element the reader stands on. A text with a number
// holds one form per plural form instead: it counts as translated when every form is.
static QString translationText(QXmlStreamReader &reader)
{
    QString text;
    bool hasForms = false;
    bool formMissing = false;
    // Leaves the reader on the end tag of the translation, from where the caller's loop goes on to
    // the next element.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isEndElement() && reader.name() == QLatin1String("translation"))
            break;
        if (reader.isCharacters()) {
            text += reader.text();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("numerusform")) {
            hasForms = true;
            // The read stands to the left of ||, so it takes place for every form, even after an
            // empty one has been found.
            formMissing = reader.readElementText().isEmpty() || formMissing;
        }
    }
    // With plural forms, text holds only the line breaks and indentation between them, so it says
    // nothing about the translation. One filled and one empty form give an empty result, and the
    // caller lists the text as untranslated.
    if (hasForms)
        return formMissing ? QString() : QStringLiteral("(plural forms)");
    return text;
}

// After a lupdate run, lists each text that still lacks a translation.
void TestTranslations::translationSources_everyTextTranslated()
{
    QFETCH(QString, code);

    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/languages/lang_%1.ts").arg(code));
    QVERIFY(file.open(QIODevice::ReadOnly));

    QStringList untranslated;
    int translated = 0;
    // A .ts file names the context once and gives each source before its translation, so the last
    // values read belong to the translation at hand.
    QString context;
    QString source;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("name"))
            context = reader.readElementText();
        else if (reader.name() == QLatin1String("source"))
            source = reader.readElementText();
        else if (reader.name() == QLatin1String("translation")) {
            // Has to come before translationText, which moves the reader off the start tag and its
            // attributes.
            const QString type = reader.attributes().value(QLatin1String("type")).toString();
            const QString text = translationText(reader);
            // lupdate keeps texts that have left the program under these types. They count neither
            // as translated nor as missing.
            if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                continue;
            // An unfinished entry is listed even when it holds some text.
            if (type == QLatin1String("unfinished") || text.isEmpty())
                untranslated << context + QLatin1String(": ") + source;
            else
                ++translated;
        }
    }
    // The loop also ends at an XML error, with the list only partly filled, so this is checked
    // before the list.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1String("\n"))));
    // Without this, a file with no translations at all would pass.
    QVERIFY(translated > 0);
}

DOMIVOX_TEST_MAIN(TestTranslations, QCoreApplication)
#include "tst_translations.moc"
