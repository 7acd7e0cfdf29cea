#pragma once

#include "FileViewer.h"
#include "SettingsStore.h"

#include <QDialog>

#include <memory>

namespace Ui {
class Configuration;
}

// The options dialog: secure SIP authentication, automatic answer and the activity
// log, each stored at the click; "VOIR" opens the log in a viewer.
class Configuration : public QDialog
{
    Q_OBJECT

public:
    explicit Configuration(QWidget *parent = nullptr);
    ~Configuration() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_authentification_clicked(bool checked);
    void on_mode_display_call_clicked(bool checked);
    void on_C_activeLogs_clicked(bool checked);
    void on_B_LOG_VISUALISATION_clicked();
    void on_B_Close_clicked();

private:
    void showSipUserName(bool shown);
    void sayNoViewer(const QString &path);

    std::unique_ptr<Ui::Configuration> ui;
    FileViewer *viewer;
    // Opened afresh at each showing, so that the boxes show what others stored.
    std::unique_ptr<SettingsStore> settings;
};
