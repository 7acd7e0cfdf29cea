/*
 * Turns the files of a folder into language codes, and a code into a language name.
 */
#include "LanguageList.h"

#include "InstallLayout.h"

#include <QDir>
#include <QLocale>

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
    const QString base = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
    // Cut at the first underscore, so a region stays in the code. Without an underscore indexOf
    // gives -1, and the whole base name is returned.
    return base.mid(base.indexOf(QLatin1Char('_')) + 1);
}

QString languageName(const QString &code)
{
    return QLocale::languageToString(QLocale(code).language());
}
