/*
 * Shows a keypad dialog and emits one character through dtmf() for each key clicked; what is done
 * with it is up to whoever connects to that signal. The constructor builds the form, restyles the
 * keys and enlarges the answer buttons. The click slots are connected by name in setupUi(), so
 * each must keep the name of its button in the form.
 */
#include "call/SaisieCodes.h"

#include "ui_SaisieCodes.h"
#include "windows/ScreenFit.h"

#include <QPushButton>

namespace {
// The keys' edges stand out from the black keypad (5:1), and the keyboard's key shows;
// their colours stay the form's.
constexpr char KeyEdges[] = "QPushButton { border: 2px solid #8c8c8c; border-radius: 4px; background-color: %1; "
                            "color: %2; }"
                            "QPushButton:focus { border-color: #62a0ea; }"
                            "QPushButton:pressed { background-color: #3a3a3a; }";
// As large a target as a key.
constexpr int LeastTarget = 44;
} // namespace

SaisieCodes::SaisieCodes(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SaisieCodes>())
{
    ui->setupUi(this);
    // The search below also finds the button box's own buttons; this list keeps the key style off
    // them.
    const QList<QAbstractButton *> answers = ui->buttonBox->buttons();
    for (QPushButton *key : findChildren<QPushButton *>()) {
        if (answers.contains(key))
            continue;
        // Read before the style sheet is set, which then fixes these two colours as the key's
        // background and text.
        const QPalette colours = key->palette();
        key->setStyleSheet(QString::fromLatin1(KeyEdges).arg(colours.color(QPalette::Button).name(),
                                                             colours.color(QPalette::ButtonText).name()));
    }
    for (QAbstractButton *button : answers)
        button->setMinimumSize(LeastTarget, LeastTarget);
    ScreenFit::applyOnEveryShow(this);
}

// Defined here, where the form's class is complete, as unique_ptr needs in order to delete it.
SaisieCodes::~SaisieCodes() = default;

void SaisieCodes::on_B_1_clicked()
{
    emit dtmf(QStringLiteral("1"));
}
void SaisieCodes::on_B_2_clicked()
{
    emit dtmf(QStringLiteral("2"));
}
void SaisieCodes::on_B_3_clicked()
{
    emit dtmf(QStringLiteral("3"));
}
void SaisieCodes::on_B_4_clicked()
{
    emit dtmf(QStringLiteral("4"));
}
void SaisieCodes::on_B_5_clicked()
{
    emit dtmf(QStringLiteral("5"));
}
void SaisieCodes::on_B_6_clicked()
{
    emit dtmf(QStringLiteral("6"));
}
void SaisieCodes::on_B_7_clicked()
{
    emit dtmf(QStringLiteral("7"));
}
void SaisieCodes::on_B_8_clicked()
{
    emit dtmf(QStringLiteral("8"));
}
void SaisieCodes::on_B_9_clicked()
{
    emit dtmf(QStringLiteral("9"));
}
// The star key, whose button is named B_E.
void SaisieCodes::on_B_E_clicked()
{
    emit dtmf(QStringLiteral("*"));
}
void SaisieCodes::on_B_0_clicked()
{
    emit dtmf(QStringLiteral("0"));
}
// The hash key, whose button is named B_D.
void SaisieCodes::on_B_D_clicked()
{
    emit dtmf(QStringLiteral("#"));
}

void SaisieCodes::changeEvent(QEvent *event)
{
    // Sets the form's texts again in the new language; the base class still gets the event.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
