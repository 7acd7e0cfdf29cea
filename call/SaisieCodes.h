#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class SaisieCodes;
}

// The door keypad: each of its twelve keys sends its own character as a door code.
class SaisieCodes : public QDialog
{
    Q_OBJECT

public:
    explicit SaisieCodes(QWidget *parent = nullptr);
    ~SaisieCodes() override;

signals:
    void dtmf(QString DTMF);

private slots:
    void on_B_1_clicked();
    void on_B_2_clicked();
    void on_B_3_clicked();
    void on_B_4_clicked();
    void on_B_5_clicked();
    void on_B_6_clicked();
    void on_B_7_clicked();
    void on_B_8_clicked();
    void on_B_9_clicked();
    void on_B_E_clicked();
    void on_B_0_clicked();
    void on_B_D_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::SaisieCodes> ui;
};
