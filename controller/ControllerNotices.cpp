/*
 * Shows the resident's messages in one dialog_error window, owned here, and brings up the
 * microphone test by itself when no microphone is found. The window takes rich text, so what comes
 * from outside is escaped or encoded before it is put into a message. Two flags, kept as long as
 * this object lives, hold the update notice and the microphone test to one showing each.
 */
#include "controller/ControllerNotices.h"

#include "core/Deployment.h"
#include "core/MicrophonePresence.h"
#include "server/Messages.h"
#include "server/VersionCheck.h"
#include "windows/MultimediaTest.h"
#include "windows/dialog_error.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTextDocument>
#include <QUrl>

namespace {

// Qt's rich text takes an attribute quoted with apostrophes as it stands, entities
// included: the address goes in percent-encoded, its apostrophes too.
QString linkInApostrophes(const QString &address)
{
    // Full encoding leaves an apostrophe as it is, and it would end the attribute: "l'app" becomes
    // "l%27app". QString::arg() would take such a "%27" for a place marker, so no further arg()
    // may follow the one that inserts the address.
    return QUrl(address, QUrl::TolerantMode)
        .toString(QUrl::FullyEncoded)
        .replace(QLatin1Char('\''), QLatin1String("%27"));
}

} // namespace

ControllerNotices::ControllerNotices(MultimediaTest *test)
    : warning(std::make_unique<dialog_error>())
    , microphoneTest(test)
{
}

// Defined here, where dialog_error is a complete type, as unique_ptr needs to delete it.
ControllerNotices::~ControllerNotices() = default;

// Passes the text on as it is: the caller escapes what it inserts.
void ControllerNotices::warn(const QString &text)
{
    warning->showMessage(text, dialog_error::Kind::Warning);
}

void ControllerNotices::serverRefusal(const QJsonObject &message)
{
    // Never interpreted as markup.
    warn(Qt::convertFromPlainText(readText(message, "mess"), Qt::WhiteSpaceNormal));
}

void ControllerNotices::updateOnOffer(const QJsonObject &loginAnswer)
{
    const bool newer =
        newerClientAnnounced(readObject(loginAnswer, "versions"), QCoreApplication::applicationVersion());
    if (updateNoticeShown || !newer)
        return;
    // The link says where it leads: a screen reader lists the links of a window by their texts.
    warning->showMessage(QCoreApplication::translate("UserSettings",
                                                     "Une mise à jour est disponible.<br/><a href='%1'>Télécharger "
                                                     "la nouvelle version</a>")
                             .arg(linkInApostrophes(deployment().setupDownload)),
                         dialog_error::Kind::Information);
    // Set only after a showing, so a login that announces nothing newer leaves a later one free to
    // do so.
    updateNoticeShown = true;
}

void ControllerNotices::settingsUnsaved(const QString &folder, bool registered)
{
    QString text = QCoreApplication::translate("UserSettings",
                                               "Vos réglages n'ont pas pu être enregistrés dans le dossier %1 : il "
                                               "est protégé en écriture ou plein. Ils valent jusqu'à la fermeture "
                                               "du programme.")
                       .arg(folder.toHtmlEscaped());
    if (!registered)
        text += QLatin1Char(' ')
                + QCoreApplication::translate("UserSettings",
                                              "Au prochain démarrage, l'inscription reprendra où elle en était avant.");
    warn(text);
}

void ControllerNotices::callCutByFault()
{
    warn(QCoreApplication::translate("UserSettings", "L'appel avec l'interphone a été coupé par une erreur. Domivox "
                                                     "a redémarré et attend le prochain visiteur."));
}

void ControllerNotices::microphoneMissing()
{
    // A microphone found now leaves the flag unset: a later call can still show the test.
    if (microphoneWarningShown || microphonePresent())
        return;
    microphoneWarningShown = true;
    // Unasked: shown without taking the keyboard. From the menu it takes it as any window.
    microphoneTest->setAttribute(Qt::WA_ShowWithoutActivating);
    microphoneTest->show();
    // Put back at once, so that the next opening takes the keyboard again.
    microphoneTest->setAttribute(Qt::WA_ShowWithoutActivating, false);
}
