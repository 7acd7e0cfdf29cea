#include "d_trayinfo.h"

#include "ButtonKey.h"
#include "PopupPlacement.h"
#include "ScreenFit.h"
#include "ui_d_trayinfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

d_trayinfo::d_trayinfo(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::d_trayinfo>())
{
    ui->setupUi(this);
    bindButtonKey(ui->decroche, tr("Return", "key of the answer button"), tr("Décrocher (%1)"));
    bindButtonKey(ui->Raccroche, tr("Esc", "key of the decline button"), tr("Raccrocher (%1)"));
    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    move(popupPosition(QGuiApplication::primaryScreen()->geometry(), frameGeometry().size()));

    t_hide = new QTimer(this);
    t_hide->setObjectName(QStringLiteral("t_hide"));
    t_hide->setSingleShot(true);
    connect(t_hide, &QTimer::timeout, this, &d_trayinfo::t_hide_timeOut);
}

d_trayinfo::~d_trayinfo() = default;

void d_trayinfo::showEvent(QShowEvent *event)
{
    ScreenFit::apply(this);
    t_hide->start(HideDelayMs);
    event->accept();
}

void d_trayinfo::hideEvent(QHideEvent *event)
{
    // A close by the controller answers nothing, but must not leave a decline pending.
    t_hide->stop();
    QWidget::hideEvent(event);
}

bool d_trayinfo::dismiss()
{
    // Every answer hides the popup, so a hidden one has been answered already.
    const bool offered = isVisible();
    hide();
    return offered;
}

void d_trayinfo::t_hide_timeOut()
{
    if (!dismiss())
        return;
    emit decline();
    emit unanswered();
}

void d_trayinfo::on_decroche_clicked()
{
    if (dismiss())
        emit accept();
}

void d_trayinfo::on_Raccroche_clicked()
{
    if (dismiss())
        emit decline();
}
