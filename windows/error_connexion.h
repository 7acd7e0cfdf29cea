#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class error_connexion;
}

// The notice that the operator's servers cannot be reached, shown as a page of the
// controller window.
class error_connexion : public QWidget
{
    Q_OBJECT

public:
    explicit error_connexion(QWidget *parent = nullptr);
    ~error_connexion() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void showServers();
    std::unique_ptr<Ui::error_connexion> ui;
};
