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
constexpr QSize ThumbnailSize(64, 48);
constexpr QSize LargestStill(640, 480);
constexpr int IdRole = Qt::UserRole;
} // namespace

VisitHistoryWindow::VisitHistoryWindow(const QString &folder, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::VisitHistoryWindow)
    , history(folder)
    , reader(folder)
{
    ui->setupUi(this);
    closeOnEscape(this);
    ui->problems->setStyleSheet(QStringLiteral("color: #b00020"));
    ui->problems->hide();
    connect(&reader, &VisitHistoryReader::visitsRead, this, &VisitHistoryWindow::showVisits);
    connect(&reader, &VisitHistoryReader::thumbnailRead, this, &VisitHistoryWindow::showThumbnail);
    connect(&reader, &VisitHistoryReader::stillRead, this, &VisitHistoryWindow::showStill);
}

VisitHistoryWindow::~VisitHistoryWindow()
{
    delete ui;
}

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

QString VisitHistoryWindow::doorText(const QString &doorKey)
{
    if (doorKey.isEmpty())
        return QString();
    if (doorKey == QLatin1String(Visit::DoorButton))
        return tr("Ouverte");
    return tr("Ouverte (touche %1)").arg(doorKey);
}

void VisitHistoryWindow::showEvent(QShowEvent *event)
{
    refresh();
    ScreenFit::apply(this);
    QWidget::showEvent(event);
}

void VisitHistoryWindow::hideEvent(QHideEvent *event)
{
    reader.cancel();
    QWidget::hideEvent(event);
}

void VisitHistoryWindow::changeEvent(QEvent *event)
{
    // A hidden window reads nothing: the translation installed at start costs no look at the files.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        refresh();
    }
    QWidget::changeEvent(event);
}

void VisitHistoryWindow::refresh()
{
    if (!isVisible())
        return;
    reader.read(ThumbnailSize);
    SettingsStore settings;
    markVisitsSeen(settings, QDateTime::currentDateTimeUtc());
    settings.sync(); // a failed write is told by the store's watch
    emit seen();
}

void VisitHistoryWindow::showVisits(const VisitHistory::Loaded &loaded)
{
    off = storedHistoryDays(SettingsStore()) == 0;
    problems = loaded.problems;
    if (!clearError.isEmpty())
        problems.prepend(clearError);
    clearError.clear();
    ui->visitList->clear();
    items.clear();
    for (const Visit &visit : loaded.visits) {
        auto *item = new QTreeWidgetItem(ui->visitList);
        item->setData(TimeColumn, IdRole, visit.id);
        item->setText(TimeColumn, QLocale().toString(visit.time.toLocalTime(), QLocale::ShortFormat));
        item->setText(PanelColumn, visit.panel);
        item->setText(OutcomeColumn, outcomeText(visit));
        item->setText(TalkColumn, visit.talkSeconds > 0 ? talkTimeText(visit.talkSeconds) : QString());
        item->setText(DoorColumn, doorText(visit.doorKey));
        items.insert(visit.id, item);
    }
    for (int column = TimeColumn; column <= DoorColumn; ++column)
        ui->visitList->resizeColumnToContents(column);
    ui->still->clear();
    showStatus();
}

void VisitHistoryWindow::showThumbnail(const QString &id, const QImage &thumbnail)
{
    if (QTreeWidgetItem *item = items.value(id))
        item->setIcon(TimeColumn, QPixmap::fromImage(thumbnail));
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
    ui->B_CLEAR->setEnabled(count > 0 || !problems.isEmpty());
}

void VisitHistoryWindow::on_visitList_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    ui->still->clear();
    if (current) {
        const QSize room = ui->still->size().boundedTo(LargestStill).expandedTo(ThumbnailSize);
        reader.readStill(current->data(TimeColumn, IdRole).toString(), room);
    }
}

void VisitHistoryWindow::showStill(const QString &id, const QImage &still)
{
    const QTreeWidgetItem *current = ui->visitList->currentItem();
    if (!current || current->data(TimeColumn, IdRole).toString() != id)
        return;
    if (still.isNull())
        ui->still->setText(tr("Pas d'image pour cette visite."));
    else
        ui->still->setPixmap(QPixmap::fromImage(still));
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
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this, [this, question] {
        if (question->clickedButton() == question->button(QMessageBox::Yes))
            clearHistory();
    });
    question->open();
}

void VisitHistoryWindow::clearHistory()
{
    history.clear(&clearError);
    emit cleared();
    refresh();
}

void VisitHistoryWindow::on_B_Close_clicked()
{
    hide();
}
