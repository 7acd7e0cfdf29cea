/*
 * Reads the stored number afresh each time the window is shown, and leaves registering again to
 * whoever receives its signal.
 */
#include "windows/userInfo.h"

#include "core/SettingsKeys.h"
#include "ui_userInfo.h"
#include "windows/EscapeCloses.h"
#include "windows/ScreenFit.h"

userInfo::userInfo(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::userInfo>())
{
    ui->setupUi(this);
    closeOnEscape(this);
    setWindowTitle(tr("Domivox - Reconfigurer"));
}

// Needs the complete Ui class, which the header only declares.
userInfo::~userInfo() = default;

void userInfo::showEvent(QShowEvent *event)
{
    settings.sync(); // the number is written through the controller's own store object
    // With no number stored, the field is empty.
    ui->PhoneNumber->setText(settings.value(SettingsKey::Tel).toString());
    ScreenFit::apply(this);
    QWidget::showEvent(event);
}

void userInfo::on_btn_reconfigure_clicked()
{
    emit reconfigure();
    close();
}

void userInfo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Set in code, so it is translated here, after retranslateUi has applied the form's texts.
        setWindowTitle(tr("Domivox - Reconfigurer"));
    }
    QWidget::changeEvent(event);
}
