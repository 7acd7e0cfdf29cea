#pragma once

#include "core/VisitHistory.h"

#include <QWidget>

namespace Ui {
class VisitHistoryWindow;
}
class QTreeWidgetItem;

// The visits, newest first, with their stills as thumbnails and the still of the
// chosen visit larger below. Showing it is the resident's look at the history.
class VisitHistoryWindow : public QWidget
{
    Q_OBJECT

public:
    // The list columns, in the form's order.
    enum Column {
        TimeColumn,
        PanelColumn,
        OutcomeColumn,
        TalkColumn,
        DoorColumn
    };

    explicit VisitHistoryWindow(const QString &folder = VisitHistory::defaultFolder(), QWidget *parent = nullptr);
    ~VisitHistoryWindow() override;

    static QString outcomeText(const Visit &visit);
    static QString doorText(const QString &doorKey);

signals:
    // The resident has looked at the visits, or they are gone.
    void seen();
    // Visits were removed from the folder.
    void cleared();

public slots:
    // Reads the visits again (a call has just ended, for instance).
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_visitList_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_B_CLEAR_clicked();
    void on_B_Close_clicked();

private:
    void showStill(const QString &id);
    void clearHistory();
    void showStatus();

    Ui::VisitHistoryWindow *ui;
    VisitHistory history;
    bool off = false;
    QStringList problems;
};
