#include "controller/usersettings_code.h"

#include "ui_usersettings_code.h"

usersettings_code::usersettings_code(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::usersettings_code>())
{
    ui->setupUi(this);
    nameFields();
}

void usersettings_code::nameFields()
{
    // The label above it is an image and a paragraph: the field says what it takes.
    ui->code->setAccessibleName(tr("Code d'activation"));
}

usersettings_code::~usersettings_code() = default;

void usersettings_code::on_B_CODE_SUIVANT_clicked()
{
    emit sB_CODE_NEXT(ui->code->text());
}

void usersettings_code::on_B_CODE_PREC_clicked()
{
    emit sB_CODE_PREC();
}

void usersettings_code::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        nameFields();
    }
    QWidget::changeEvent(event);
}
