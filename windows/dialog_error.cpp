#include "dialog_error.h"

#include "ui_dialog_error.h"

dialog_error::dialog_error(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::dialog_error>())
{
    ui->setupUi(this);
}

dialog_error::~dialog_error() = default;

void dialog_error::setText(const QString &text)
{
    ui->Message->setText(text);
}

void dialog_error::setImage(const QString &name)
{
    ui->img->setPixmap(QPixmap(QLatin1String(":/img/img/") + name + QLatin1String(".png")));
}
