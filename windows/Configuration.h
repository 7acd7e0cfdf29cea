#pragma once

#include "core/SettingsStore.h"
#include "windows/FileViewer.h"

#include <QDialog>
#include <QTime>

#include <memory>

namespace Ui {
class Configuration;
}

// The options dialog: secure SIP authentication, automatic answer and the activity
// log, each stored at the click; "VOIR" opens the log in a viewer. Then the
// resident's own: how long visits are kept (applied when the dialog is closed),
// the quiet hours and the start with the session.
class Configuration : public QDialog
{
    Q_OBJECT

public:
    explicit Configuration(QWidget *parent = nullptr);
    ~Configuration() override;

public slots:
    // The ringtone's try-out began or ended, whatever ended it: the button offers the other.
    void showRingtoneTrying(bool trying);

signals:
    // The resident wants to hear the ringtone at the volume chosen.
    void ringtoneTried();
    // No more of it: the resident said so, or the options went away.
    void ringtoneTryStopped();
    // The quiet hours were switched on or off, or moved.
    void quietHoursChanged();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_authentification_clicked(bool checked);
    void on_mode_display_call_clicked(bool checked);
    void on_C_activeLogs_clicked(bool checked);
    void on_B_LOG_VISUALISATION_clicked();
    void on_B_Close_clicked();
    void on_history_days_valueChanged(int days);
    void on_quiet_hours_clicked(bool checked);
    void on_quiet_start_timeChanged(const QTime &time);
    void on_quiet_end_timeChanged(const QTime &time);
    void on_start_with_session_clicked(bool checked);
    void on_ringtone_volume_valueChanged(int volume);
    void on_B_RINGTONE_TRY_clicked();
    void on_ringer_device_activated(int index);
    void on_speaker_device_activated(int index);
    void on_microphone_device_activated(int index);
    void on_call_volume_valueChanged(int volume);

private:
    void showSipUserName(bool shown);
    void showResidentOptions();
    void showSoundDevices();
    void sayNoViewer(const QString &path);
    void store(const QString &key, const QVariant &value);

    std::unique_ptr<Ui::Configuration> ui;
    FileViewer *viewer;
    // Opened afresh at each showing, so that the boxes show what others stored.
    std::unique_ptr<SettingsStore> settings;
    bool ringtoneTrying = false;
};
