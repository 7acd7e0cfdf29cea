/*
 * Rebuilds the whole list from the history folder when the window is shown, the language changes,
 * the history is cleared or a caller asks, instead of patching rows. Each row carries its visit's
 * id, with which choosing the row loads the picture again at a larger size. The off flag and the
 * problems of the last read are kept, so the status can be redrawn without reading again. A read
 * made while the window is visible also marks the visits as seen.
 */
#include "windows/VisitHistoryWindow.h"

#include "core/SettingsStore.h"
#include "ui_VisitHistoryWindow.h"
#include "windows/EscapeCloses.h"
#include "windows/ScreenFit.h"

#include <QEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>

namespace {
// Also the least room the large still is given.
constexpr QSize ThumbnailSize(64, 48);
constexpr QSize LargestStill(640, 480);
constexpr int IdRole = Qt::UserRole;
} // namespace

VisitHistoryWindow::VisitHistoryWindow(const QString &folder, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::VisitHistoryWindow)
    , history(folder)
{
    ui->setupUi(this);
    closeOnEscape(this);
    ui->problems->setStyleSheet(QStringLiteral("color: #b00020"));
    ui->problems->hide();
}

VisitHistoryWindow::~VisitHistoryWindow()
{
    delete ui;
}

// The quiet reason counts only for a missed visit; without one the plain text is used.
QString VisitHistoryWindow::outcomeText(const Visit &visit)
{
    switch (visit.outcome) {
    case VisitOutcome::Missed:
        switch (visit.quiet) {
        case QuietReason::DoNotDisturb:
            return tr("Manquée (ne pas déranger)");
        case QuietReason::QuietHours:
            return tr("Manquée (heures calmes)");
        case QuietReason::None:
            break;
        }
        return tr("Manquée");
    case VisitOutcome::Answered:
        return tr("Répondue");
    case VisitOutcome::AnsweredAutomatically:
        return tr("Répondue automatiquement");
    case VisitOutcome::Declined:
        return tr("Refusée");
    case VisitOutcome::Failed:
        return tr("Échouée");
    }
    return QString();
}

// An empty key leaves the column blank. DoorButton gets the text without a key, and a key such as
// "5" gives "Ouverte (touche 5)".
QString VisitHistoryWindow::doorText(const QString &doorKey)
{
    if (doorKey.isEmpty())
        return QString();
    if (doorKey == QLatin1String(Visit::DoorButton))
        return tr("Ouverte");
    return tr("Ouverte (touche %1)").arg(doorKey);
}

// Qt already reports the window as visible here, so this refresh marks the visits as seen.
void VisitHistoryWindow::showEvent(QShowEvent *event)
{
    refresh();
    ScreenFit::apply(this);
    QWidget::showEvent(event);
}

void VisitHistoryWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The rows and the status are composed in code, out of reach of retranslateUi.
        refresh();
    }
    QWidget::changeEvent(event);
}

void VisitHistoryWindow::refresh()
{
    SettingsStore settings;
    // Zero stored days means the history is off; visits still in the folder are listed all the
    // same.
    off = storedHistoryDays(settings) == 0;
    const VisitHistory::Loaded loaded = history.load();
    problems = loaded.problems;

    ui->visitList->clear();
    for (const Visit &visit : loaded.visits) {
        auto *item = new QTreeWidgetItem(ui->visitList);
        item->setData(TimeColumn, IdRole, visit.id);
        item->setText(TimeColumn, QLocale().toString(visit.time.toLocalTime(), QLocale::ShortFormat));
        item->setText(PanelColumn, visit.panel);
        item->setText(OutcomeColumn, outcomeText(visit));
        item->setText(TalkColumn, visit.talkSeconds > 0 ? talkTimeText(visit.talkSeconds) : QString());
        item->setText(DoorColumn, doorText(visit.doorKey));
        QPixmap still;
        // A still that fails to load leaves the row without an icon.
        if (still.load(history.stillPath(visit.id)))
            item->setIcon(TimeColumn, still.scaled(ThumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    for (int column = TimeColumn; column <= DoorColumn; ++column)
        ui->visitList->resizeColumnToContents(column);
    // The row chosen before the rebuild is gone, so its picture goes too.
    ui->still->clear();
    showStatus();

    // A refresh while hidden, after a call for instance, must leave the visits unseen.
    if (isVisible()) {
        markVisitsSeen(settings, QDateTime::currentDateTimeUtc());
        settings.sync(); // a failed write is told by the store's watch
        emit seen();
    }
}

void VisitHistoryWindow::showStatus()
{
    const int count = ui->visitList->topLevelItemCount();
    if (off)
        ui->status->setText(tr("L'historique des visites est désactivé dans les options."));
    else if (count == 0)
        ui->status->setText(tr("Aucune visite."));
    else
        ui->status->setText(tr("%n visite(s), la plus récente en premier.", nullptr, count));
    ui->problems->setText(problems.join(QLatin1Char('\n')));
    ui->problems->setVisible(!problems.isEmpty());
    // Problems alone are enough to allow clearing, even when no visit could be listed.
    ui->B_CLEAR->setEnabled(count > 0 || !problems.isEmpty());
}

void VisitHistoryWindow::on_visitList_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    if (current)
        showStill(current->data(TimeColumn, IdRole).toString());
    else
        ui->still->clear();
}

void VisitHistoryWindow::showStill(const QString &id)
{
    QPixmap still;
    if (!still.load(history.stillPath(id))) {
        ui->still->setText(tr("Pas d'image pour cette visite."));
        return;
    }
    // A label of 800 by 300 gives a room of 640 by 300, where a 640 by 480 still becomes 400 by
    // 300. A label of 20 by 10 gives 64 by 48.
    const QSize room = ui->still->size().boundedTo(LargestStill).expandedTo(ThumbnailSize);
    ui->still->setPixmap(still.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void VisitHistoryWindow::on_B_CLEAR_clicked()
{
    // Modal to this window alone, and not waited for: a ring's popup and the other
    // windows still take their clicks while the question is open.
    auto *question =
        new QMessageBox(QMessageBox::Question, tr("Effacer l'historique"),
                        tr("Effacer toutes les visites et leurs images ?"), QMessageBox::Yes | QMessageBox::No, this);
    question->setObjectName(QStringLiteral("clearQuestion"));
    question->setDefaultButton(QMessageBox::No);
    // Qt defers this deletion to the event loop, so the box is still there for the finished
    // handler.
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this, [this, question] {
        if (question->clickedButton() == question->button(QMessageBox::Yes))
            clearHistory();
    });
    question->open();
}

void VisitHistoryWindow::clearHistory()
{
    QString error;
    const bool done = history.clear(&error);
    emit cleared();
    // Replaces the problems with those of the new read, so the error of a failed clear is added
    // only afterwards and lasts until the next refresh.
    refresh();
    if (!done) {
        problems.prepend(error);
        showStatus();
    }
}

void VisitHistoryWindow::on_B_Close_clicked()
{
    hide();
}
