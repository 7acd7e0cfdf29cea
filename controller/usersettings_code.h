#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class usersettings_code;
}

// The page on which the user types the activation code mailed by the operator.
class usersettings_code : public QWidget
{
    Q_OBJECT

public:
    explicit usersettings_code(QWidget *parent);
    ~usersettings_code() override;

signals:
    void sB_CODE_NEXT(QString Code);
    void sB_CODE_PREC();

private slots:
    void on_B_CODE_SUIVANT_clicked();
    void on_B_CODE_PREC_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void nameFields();
    std::unique_ptr<Ui::usersettings_code> ui;
};
