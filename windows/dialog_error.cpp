#include "windows/dialog_error.h"

#include "ui_dialog_error.h"
#include "windows/ScreenFit.h"

#include <QKeyEvent>

namespace {
// The designed size, the least the window takes.
constexpr int DesignedWidth = 406;
constexpr int DesignedHeight = 200;
constexpr char InformationImage[] = "ic_error_blue_36pt_3x";
constexpr char WarningImage[] = "ic_error_red_36pt_3x";
} // namespace

dialog_error::dialog_error(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::dialog_error>())
{
    ui->setupUi(this);
    // Its notices come unasked (an update, a failed call): the keyboard stays where the resident types.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

dialog_error::~dialog_error() = default;

void dialog_error::setText(const QString &text)
{
    ui->Message->setText(text);
    if (isVisible())
        fitToScreen();
}

void dialog_error::setImage(const QString &name)
{
    ui->img->setPixmap(QPixmap(QLatin1String(":/img/img/") + name + QLatin1String(".png")));
}

void dialog_error::showMessage(const QString &text, Kind kind)
{
    setText(text);
    const bool warns = kind == Kind::Warning;
    setImage(QLatin1String(warns ? WarningImage : InformationImage));
    ui->img->setAccessibleName(warns ? tr("Avertissement") : tr("Information"));
    show();
}

void dialog_error::on_B_OK_clicked()
{
    close();
}

void dialog_error::showEvent(QShowEvent *event)
{
    fitToScreen();
    QWidget::showEvent(event);
}

void dialog_error::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void dialog_error::fitToScreen()
{
    resize(DesignedWidth, DesignedHeight);
    layout()->activate();
    // What the text needs at the width it gets, beside what surrounds it.
    const QWidget *viewport = ui->scrollArea->viewport();
    const int wanted = height() - viewport->height() + ui->Message->heightForWidth(viewport->width());
    resize(DesignedWidth, qMax(DesignedHeight, wanted));
    ScreenFit::apply(this);
}

void dialog_error::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The message is the caller's, in the language it was given in: it stays.
        const QString message = ui->Message->text();
        ui->retranslateUi(this);
        ui->Message->setText(message);
    }
    QWidget::changeEvent(event);
}
