/*
 * Finds the interface languages from the names of their translation files and switches the program
 * to one of them. The code that languageCode cuts out of a file name serves languageName for
 * display and applyApplicationLanguage, which builds the file name from it again. The only state
 * kept between calls is the one translator.
 */
#include "core/LanguageList.h"

#include "core/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace {
constexpr char TranslationFilePattern[] = "lang_*.qm";
} // namespace

QString translationFolder()
{
    return InstallLayout::current().translationFolder();
}

QStringList languageCodes(const QString &folder)
{
    QStringList codes;
    const QStringList files = QDir(folder).entryList({QLatin1String(TranslationFilePattern)});
    for (const QString &file : files)
        codes << languageCode(file);
    return codes;
}

QString languageCode(const QString &fileName)
{
    // "lang_pt_BR.qm" is cut at its last dot to "lang_pt_BR", then after its first underscore to
    // "pt_BR"; the last underscore would leave only "BR".
    const QString base = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
    return base.mid(base.indexOf(QLatin1Char('_')) + 1);
}

QString languageName(const QString &code)
{
    const QLocale locale(code);
    // QLocale falls back to the C locale for a code it does not know.
    if (locale.language() == QLocale::C)
        return code;
    // Qt names English after a country ("American English"); in English, its English name is its own.
    if (locale.language() == QLocale::English)
        return QLocale::languageToString(QLocale::English);
    QString name = locale.nativeLanguageName();
    if (name.isEmpty())
        return code;
    // As it starts a menu entry: "français" is "Français" there.
    name.replace(0, 1, locale.toUpper(name.left(1)));
    return name;
}

bool applyApplicationLanguage(const QString &code)
{
    static QTranslator translator;
    // Taken out before loading, so that a failed load leaves the source texts showing, not the
    // previous language.
    QCoreApplication::removeTranslator(&translator);
    if (!translator.load(QStringLiteral("lang_") + code, translationFolder() + QLatin1Char('/')))
        return false;
    QCoreApplication::installTranslator(&translator);
    return true;
}
