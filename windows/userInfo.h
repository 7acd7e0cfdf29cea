#pragma once

#include "core/SettingsStore.h"

#include <QWidget>

#include <memory>

namespace Ui {
class userInfo;
}

// Shows the telephone number the application is registered with, and offers to
// register again.
class userInfo : public QWidget
{
    Q_OBJECT

public:
    explicit userInfo(QWidget *parent = nullptr);
    ~userInfo() override;

signals:
    void reconfigure();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btn_reconfigure_clicked();

private:
    std::unique_ptr<Ui::userInfo> ui;
    SettingsStore settings;
};
