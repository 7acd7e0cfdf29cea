/*
 * Fills one label of the form with a translated text naming the deployment's domain and web site,
 * at construction and again after a language change.
 */
#include "windows/error_connexion.h"

#include "core/Deployment.h"
#include "ui_error_connexion.h"

#include <QUrl>

error_connexion::error_connexion(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::error_connexion>())
{
    ui->setupUi(this);
    showServers();
}

// Defined here, where the Ui class is complete, as unique_ptr needs to delete it.
error_connexion::~error_connexion() = default;

void error_connexion::showServers()
{
    // The deployment file is input: escape it before it enters rich text.
    const QString site = deployment().operatorWebSite;
    // One arg call fills all three places at once, so a "%2" inside a value stays text. The link
    // shows only the host, which is empty for a site given without its scheme.
    ui->label_2->setText(
        tr("<html><head/><body><p>Impossible de contacter nos serveurs.<br/>"
           "Veuillez vérifier que votre connexion internet est opérationnelle.<br/><br/>"
           "Port utilisé : <span style=\" color:#008000;\">443</span></p>"
           "<p>Domaine : <span style=\" color:#008000;\">%1</span></p>"
           "<p><br/></p>"
           "<p><a href=\"%2\"><span style=\" text-decoration: underline; color:#0000ff;\">%3</span></a></p>"
           "</body></html>")
            .arg(deployment().operatorDomain.toHtmlEscaped(), site.toHtmlEscaped(), QUrl(site).host().toHtmlEscaped()));
}

void error_connexion::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showServers();
    }
    QWidget::changeEvent(event);
}
