#include "Configuration.h"

#include "ActivityLog.h"
#include "SettingsKeys.h"
#include "SettingsReaders.h"
#include "ui_Configuration.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

namespace {
// The stored form of the two integer options.
int storedFlag(bool checked)
{
    return checked ? 1 : 0;
}
} // namespace

Configuration::Configuration(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Configuration>())
    , viewer(new FileViewer(this))
{
    ui->setupUi(this);
    connect(viewer, &FileViewer::failed, this, &Configuration::sayNoViewer);
    ui->B_LOG_VISUALISATION->hide();
    ui->ident->hide();
}

Configuration::~Configuration() = default;

void Configuration::showEvent(QShowEvent *event)
{
    settings = std::make_unique<SettingsStore>();
    const bool activeLogs = settings->value(SettingsKey::ActiveLogs).toBool();
    const bool modeDisplayCall = settings->value(SettingsKey::ModeDisplayCall).toBool();
    const bool auth = settings->value(SettingsKey::Auth).toBool();

    ui->C_activeLogs->setChecked(activeLogs);
    ui->B_LOG_VISUALISATION->setVisible(activeLogs);
    ui->mode_display_call->setChecked(modeDisplayCall);
    ui->authentification->setChecked(auth);
    showSipUserName(auth);
    QDialog::showEvent(event);
}

void Configuration::showSipUserName(bool shown)
{
    if (shown)
        ui->ident->setText(sipUserName());
    ui->ident->setVisible(shown);
}

void Configuration::on_authentification_clicked(bool checked)
{
    settings->setValue(SettingsKey::Auth, checked);
    showSipUserName(checked);
}

void Configuration::on_mode_display_call_clicked(bool checked)
{
    settings->setValue(SettingsKey::ModeDisplayCall, storedFlag(checked));
}

void Configuration::on_C_activeLogs_clicked(bool checked)
{
    ui->B_LOG_VISUALISATION->setVisible(checked);
    settings->setValue(SettingsKey::ActiveLogs, storedFlag(checked));
}

void Configuration::on_B_LOG_VISUALISATION_clicked()
{
    // A viewer cannot open a log that nothing was written to yet; an empty one it can.
    QFile log;
    openActivityLog(log);
    if (!log.fileName().isEmpty())
        viewer->open(log.fileName());
}

// The path stays selectable, so that it can be copied into another program.
void Configuration::sayNoViewer(const QString &path)
{
    auto *box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                tr("Aucun programme n'a pu ouvrir le journal. Son fichier :"), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("noViewer"));
    box->setInformativeText(QDir::toNativeSeparators(path));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void Configuration::on_B_Close_clicked()
{
    hide();
}
