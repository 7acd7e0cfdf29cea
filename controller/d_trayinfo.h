#pragma once

#include <QWidget>

#include <memory>

class QTimer;

namespace Ui {
class d_trayinfo;
}

// The always-on-top incoming-call popup. It decides nothing: it emits accept() or
// decline(), at most one of them per showing, and withdraws after 15 s as a decline
// (told apart by unanswered() right after it).
class d_trayinfo : public QWidget
{
    Q_OBJECT

public:
    // How long a ring is offered; the requests that come meanwhile join it.
    static constexpr int HideDelayMs = 15000;

    explicit d_trayinfo(QWidget *parent = nullptr);
    ~d_trayinfo() override;

signals:
    void accept();
    void decline();
    // Nobody answered within 15 s.
    void unanswered();

public slots:
    void t_hide_timeOut();
    void on_decroche_clicked();
    void on_Raccroche_clicked();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The buttons' keys and names, and its own, in the language now installed.
    void bindButtonKeys();
    // Withdraws the popup; true when this showing had not been answered yet.
    bool dismiss();

    std::unique_ptr<Ui::d_trayinfo> ui;
    QTimer *t_hide;
};
