/*
 * Shows the program's options in a dialog and stores each one as the user changes it, with no
 * confirming step. Each show event opens a new settings store and fills the widgets from it; the
 * slots then write through store(), which also syncs. The store does not exist before the first
 * showing, so no storing slot may run earlier. Hiding the dialog applies the history length to the
 * recorded visits and ends a ringtone try-out.
 */
#include "windows/Configuration.h"

#include "core/ActivityLog.h"
#include "core/AudioDevices.h"
#include "core/QuietHours.h"
#include "core/SessionStart.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReaders.h"
#include "core/SoundDeviceChoices.h"
#include "core/VisitHistory.h"
#include "ui_Configuration.h"
#include "windows/ScreenFit.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>

namespace {
// The stored form of the two integer options.
int storedFlag(bool checked)
{
    // showEvent reads these back with toBool(), which gives the same answer for 1 and 0 whether
    // they return as numbers or as text.
    return checked ? 1 : 0;
}

// Each entry keeps the identifier that the store keeps for it.
void showDeviceChoice(QComboBox *box, const QList<AudioDevice> &devices, const QString &stored)
{
    // Clearing and refilling moves the current index; with signals blocked, no listener takes that
    // for a choice.
    const QSignalBlocker blocked(box);
    box->clear();
    const SoundDeviceChoices choices = soundDeviceChoices(devices, stored);
    for (const SoundDeviceChoice &entry : choices.entries) {
        // An empty identifier stands for the system default, and picking that entry stores the
        // empty string again.
        if (entry.id.isEmpty())
            box->addItem(Configuration::tr("Par défaut du système"), QString());
        else if (entry.present)
            box->addItem(entry.name, entry.id);
        else
            box->addItem(Configuration::tr("%1 (absent)").arg(entry.name), entry.id);
    }
    // The selected position counts entries, so the loop above must add exactly one item for each,
    // in the same order.
    box->setCurrentIndex(choices.selected);
}
} // namespace

Configuration::Configuration(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Configuration>())
    , viewer(new FileViewer(this))
{
    // setupUi() also connects the on_<widget>_<signal> slots by name: renaming a widget or a slot
    // on one side only breaks the link without a compile error.
    ui->setupUi(this);
    connect(viewer, &FileViewer::failed, this, &Configuration::sayNoViewer);
    ui->B_LOG_VISUALISATION->hide();
    ui->ident->hide();
    ui->session_error->setStyleSheet(QStringLiteral("color: #b00020"));
    ui->session_error->hide();
}

Configuration::~Configuration() = default;

void Configuration::showEvent(QShowEvent *event)
{
    settings = std::make_unique<SettingsStore>();
    const bool activeLogs = settings->value(SettingsKey::ActiveLogs).toBool();
    const bool modeDisplayCall = settings->value(SettingsKey::ModeDisplayCall).toBool();
    const bool auth = settings->value(SettingsKey::Auth).toBool();

    // What the box shows is what the log does, even after the store was edited by hand.
    setActivityLogOn(activeLogs);
    // setChecked() emits toggled() but not clicked(), so filling the check boxes runs none of
    // their slots and stores nothing.
    ui->C_activeLogs->setChecked(activeLogs);
    ui->B_LOG_VISUALISATION->setVisible(activeLogs);
    ui->mode_display_call->setChecked(modeDisplayCall);
    ui->authentification->setChecked(auth);
    showSipUserName(auth);
    showResidentOptions();
    // Comes after the widgets are shown or hidden, because the fit is computed from the layout as
    // it then stands.
    ScreenFit::apply(this);
    QDialog::showEvent(event);
}

void Configuration::showResidentOptions()
{
    // Shown, not changed: the slots store only the resident's own changes.
    const QSignalBlocker days(ui->history_days);
    // Spin boxes, sliders and time fields signal changes made by code too, unlike clicked() on the
    // check boxes, hence a blocker for each.
    const QSignalBlocker start(ui->quiet_start);
    const QSignalBlocker end(ui->quiet_end);
    const QSignalBlocker volume(ui->ringtone_volume);
    const QSignalBlocker conversation(ui->call_volume);
    ui->history_days->setValue(storedHistoryDays(*settings));
    const bool quiet = settings->value(SettingsKey::QuietHours).toBool();
    ui->quiet_hours->setChecked(quiet);
    ui->quiet_start->setTime(storedQuietTime(*settings, SettingsKey::QuietStart));
    ui->quiet_end->setTime(storedQuietTime(*settings, SettingsKey::QuietEnd));
    ui->quiet_start->setEnabled(quiet);
    ui->quiet_end->setEnabled(quiet);
    ui->start_with_session->setChecked(settings->value(SettingsKey::StartWithSession).toBool());
    ui->ringtone_volume->setValue(ringtoneVolume());
    ui->call_volume->setValue(callVolume());
    // An error from an earlier showing is not carried over.
    ui->session_error->hide();
    showSoundDevices();
}

// Asked afresh at each showing: devices come and go (a headset plugged in).
void Configuration::showSoundDevices()
{
    // One snapshot serves the three lists, so ringer and speaker offer the same outputs.
    const AudioDevices devices = AudioDevices::current();
    showDeviceChoice(ui->ringer_device, devices.outputs, settings->value(SettingsKey::RingerDevice).toString());
    showDeviceChoice(ui->speaker_device, devices.outputs, settings->value(SettingsKey::SpeakerDevice).toString());
    showDeviceChoice(ui->microphone_device, devices.inputs, settings->value(SettingsKey::MicrophoneDevice).toString());
}

void Configuration::hideEvent(QHideEvent *event)
{
    // Here rather than at each step of the box, which passes 0 on its way down.
    if (settings) {
        // Every step of the days box is stored, but only the last value reaches the history: going
        // from 30 down to 10 applies 10 alone. A failure is logged and does not keep the dialog
        // open.
        QString error;
        if (!VisitHistory().keepDays(storedHistoryDays(*settings), QDateTime::currentDateTimeUtc(), &error))
            writeActivityLog(error);
    }
    // Heard with no options in sight, a try-out is taken for a visitor.
    if (ringtoneTrying)
        emit ringtoneTryStopped();
    QDialog::hideEvent(event);
}

void Configuration::showSipUserName(bool shown)
{
    // The name is fetched again each time it is shown; a hidden label keeps its old text.
    if (shown)
        ui->ident->setText(sipUserName());
    ui->ident->setVisible(shown);
}

void Configuration::on_authentification_clicked(bool checked)
{
    store(SettingsKey::Auth, checked);
    showSipUserName(checked);
}

void Configuration::on_mode_display_call_clicked(bool checked)
{
    store(SettingsKey::ModeDisplayCall, storedFlag(checked));
}

void Configuration::on_C_activeLogs_clicked(bool checked)
{
    ui->B_LOG_VISUALISATION->setVisible(checked);
    // Stored as well as switched, since the next showing sets the log from the store.
    store(SettingsKey::ActiveLogs, storedFlag(checked));
    setActivityLogOn(checked);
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
    // open() returns at once, so the box lives on the heap; it deletes itself when closed, or goes
    // with this dialog.
    auto *box = new QMessageBox(QMessageBox::Information, windowTitle(),
                                tr("Aucun programme n'a pu ouvrir le journal. Son fichier :"), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("noViewer"));
    box->setInformativeText(QDir::toNativeSeparators(path));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void Configuration::store(const QString &key, const QVariant &value)
{
    settings->setValue(key, value);
    // Each option reaches the file at its click; a failed write is told by the store's watch.
    settings->sync();
}

void Configuration::on_B_Close_clicked()
{
    // Leads to hideEvent, where the history length is applied.
    hide();
}

void Configuration::on_history_days_valueChanged(int days)
{
    store(SettingsKey::HistoryDays, days);
}

void Configuration::on_quiet_hours_clicked(bool checked)
{
    store(SettingsKey::QuietHours, checked);
    ui->quiet_start->setEnabled(checked);
    ui->quiet_end->setEnabled(checked);
    // Emitted after the write, so a listener that reads the settings finds the new value.
    emit quietHoursChanged();
}

void Configuration::on_quiet_start_timeChanged(const QTime &time)
{
    // Start and end are not compared: 22:00 to 07:00 is stored as readily as 12:00 to 14:00.
    store(SettingsKey::QuietStart, time.toString(QLatin1String(SettingsKey::QuietTimeFormat)));
    emit quietHoursChanged();
}

void Configuration::on_quiet_end_timeChanged(const QTime &time)
{
    store(SettingsKey::QuietEnd, time.toString(QLatin1String(SettingsKey::QuietTimeFormat)));
    emit quietHoursChanged();
}

void Configuration::on_start_with_session_clicked(bool checked)
{
    store(SettingsKey::StartWithSession, checked);
    QString error;
    // The choice is already stored and stays so if this fails; the label then gives the reason,
    // and a later success hides it.
    const bool applied = SessionStart::apply(checked, QCoreApplication::applicationFilePath(), &error);
    ui->session_error->setText(error);
    ui->session_error->setVisible(!applied);
}

void Configuration::on_ringtone_volume_valueChanged(int volume)
{
    store(SettingsKey::RingtoneVolume, volume);
}

void Configuration::on_B_RINGTONE_TRY_clicked()
{
    // Only a request: the flag changes in showRingtoneTrying(), once the try-out has really begun
    // or ended, so the caption never runs ahead of the sound.
    if (ringtoneTrying)
        emit ringtoneTryStopped();
    else
        emit ringtoneTried();
}

void Configuration::showRingtoneTrying(bool trying)
{
    ringtoneTrying = trying;
    ui->B_RINGTONE_TRY->setText(trying ? tr("Arrê&ter") : tr("Essa&yer"));
}

void Configuration::on_ringer_device_activated(int index)
{
    // The item's data is the identifier; its text may be translated or marked as absent and would
    // not find the device again.
    store(SettingsKey::RingerDevice, ui->ringer_device->itemData(index));
}

void Configuration::on_speaker_device_activated(int index)
{
    store(SettingsKey::SpeakerDevice, ui->speaker_device->itemData(index));
}

void Configuration::on_microphone_device_activated(int index)
{
    store(SettingsKey::MicrophoneDevice, ui->microphone_device->itemData(index));
}

void Configuration::on_call_volume_valueChanged(int volume)
{
    store(SettingsKey::CallVolume, volume);
}

void Configuration::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The user name and the start-with-session fault are the program's, not the form's.
        const QString user = ui->ident->text();
        const QString sessionError = ui->session_error->text();
        // Puts the form's own texts back everywhere, so texts set by code are saved before and
        // restored after. The try-out button is set again from its state instead, to get its
        // caption in the new language.
        ui->retranslateUi(this);
        ui->ident->setText(user);
        ui->session_error->setText(sessionError);
        showRingtoneTrying(ringtoneTrying);
        // The device lists hold translated entries and are rebuilt. A hidden dialog does this at
        // its next showing, and before the first one there is no store to read.
        if (isVisible())
            showSoundDevices();
    }
    QDialog::changeEvent(event);
}
