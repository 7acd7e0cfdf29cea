#include "SaisieCodes.h"

#include "ScreenFit.h"
#include "ui_SaisieCodes.h"

SaisieCodes::SaisieCodes(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::SaisieCodes>())
{
    ui->setupUi(this);
    ScreenFit::applyOnEveryShow(this);
}

SaisieCodes::~SaisieCodes() = default;

void SaisieCodes::on_B_1_clicked() { emit dtmf(QStringLiteral("1")); }
void SaisieCodes::on_B_2_clicked() { emit dtmf(QStringLiteral("2")); }
void SaisieCodes::on_B_3_clicked() { emit dtmf(QStringLiteral("3")); }
void SaisieCodes::on_B_4_clicked() { emit dtmf(QStringLiteral("4")); }
void SaisieCodes::on_B_5_clicked() { emit dtmf(QStringLiteral("5")); }
void SaisieCodes::on_B_6_clicked() { emit dtmf(QStringLiteral("6")); }
void SaisieCodes::on_B_7_clicked() { emit dtmf(QStringLiteral("7")); }
void SaisieCodes::on_B_8_clicked() { emit dtmf(QStringLiteral("8")); }
void SaisieCodes::on_B_9_clicked() { emit dtmf(QStringLiteral("9")); }
void SaisieCodes::on_B_E_clicked() { emit dtmf(QStringLiteral("*")); }
void SaisieCodes::on_B_0_clicked() { emit dtmf(QStringLiteral("0")); }
void SaisieCodes::on_B_D_clicked() { emit dtmf(QStringLiteral("#")); }
