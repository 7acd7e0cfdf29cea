#include "controller/d_trayinfo.h"

#include "call/ButtonKey.h"
#include "controller/PopupPlacement.h"
#include "ui_d_trayinfo.h"
#include "windows/ScreenFit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>

namespace {
// Screen readers meet the popup as an alert, not as the splash window it is to the desktop.
QAccessibleInterface *alertAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("d_trayinfo") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::AlertMessage);
    return nullptr;
}
} // namespace

d_trayinfo::d_trayinfo(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::d_trayinfo>())
{
    ui->setupUi(this);
    static const bool alertInstalled = (QAccessible::installFactory(alertAccessible), true);
    Q_UNUSED(alertInstalled)
    bindButtonKeys();
    setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
    move(popupPosition(QGuiApplication::primaryScreen()->geometry(), frameGeometry().size()));

    t_hide = new QTimer(this);
    t_hide->setObjectName(QStringLiteral("t_hide"));
    t_hide->setSingleShot(true);
    connect(t_hide, &QTimer::timeout, this, &d_trayinfo::t_hide_timeOut);
}

d_trayinfo::~d_trayinfo() = default;

void d_trayinfo::bindButtonKeys()
{
    // Its name is what it tells the visitor's coming by.
    setAccessibleName(ui->label->text());
    bindButtonKey(ui->decroche, tr("Return", "key of the answer button"), tr("Décrocher"));
    bindButtonKey(ui->Raccroche, tr("Esc", "key of the decline button"), tr("Raccrocher"));
}

void d_trayinfo::showEvent(QShowEvent *event)
{
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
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
    // Visibility has to be read before this call, which also stops the timer through hideEvent().
    hide();
    return offered;
}

void d_trayinfo::t_hide_timeOut()
{
    if (!dismiss())
        return;
    // The order matters: VisitRecorder::unanswered() acts only on a visit already declined.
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

void d_trayinfo::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        bindButtonKeys();
    }
    QWidget::changeEvent(event);
}
