#pragma once

#include "core/VisitHistory.h"
#include "windows/VisitHistoryReader.h"

#include <QHash>
#include <QWidget>

namespace Ui {
class VisitHistoryWindow;
}
class QTreeWidgetItem;

// The visits, newest first, with their stills as thumbnails and the still of the
// chosen visit larger below. Showing it is the resident's look at the history.
// Nothing is read while it is hidden, and what it shows is read off the GUI thread.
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
    // Reads the visits again (a call has just ended, for instance), when it shows.
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_visitList_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on_B_CLEAR_clicked();
    void on_B_Close_clicked();

private:
    void showVisits(const VisitHistory::Loaded &loaded);
    void showThumbnail(const QString &id, const QImage &thumbnail);
    void showStill(const QString &id, const QImage &still);
    void clearHistory();
    void showStatus();

    Ui::VisitHistoryWindow *ui;
    VisitHistory history;
    VisitHistoryReader reader;
    bool off = false;
    QStringList problems;
    // Why "Effacer l'historique" left visits, until the list is shown again.
    QString clearError;
    QHash<QString, QTreeWidgetItem *> items;
};
