#pragma once

#include <QString>
#include <QStringList>

class QTranslator;

// The interface languages installed with the program: one "lang_<code>.qm"
// translation file per language in the "languages" folder.

// The folder of the translation files: "languages" in the program's data folder.
QString translationFolder();

// The codes of the translation files in folder, in the folder's listing order
// (by name, ignoring case). An empty or missing folder gives none.
QStringList languageCodes(const QString &folder);

// The code in a translation file name: lang_fr.qm gives fr, lang_pt_BR.qm gives pt_BR.
QString languageCode(const QString &fileName);

// The code's language named in itself, as a menu entry starts ("Français", "Deutsch"),
// so that whoever reads it finds their own; the code itself when Qt knows no such language.
QString languageName(const QString &code);

// The program's own texts in the language of code, at once: "lang_<code>" is loaded
// into the one application translator, which is installed again so that every
// window hears of the change. False, with the texts in French, without such a file.
bool applyApplicationLanguage(const QString &code);
