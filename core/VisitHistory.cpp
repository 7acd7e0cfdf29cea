#include "core/VisitHistory.h"

#include "core/OwnerOnlyFiles.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {
// Named here rather than after the application, whose name is a translated text.
constexpr char FolderName[] = "/Domivox/visits";
constexpr char VisitSuffix[] = ".visit";
constexpr char StillSuffix[] = ".jpg";
// The id starts with the visit's time in UTC, so that a damaged file still has its age.
constexpr char IdTimeFormat[] = "yyyyMMdd'T'HHmmsszzz";
// Eight date digits, the "T" and nine time digits make 18. The "-2" of a repeated id comes after
// them, so it is cut off before the time is parsed.
constexpr int IdTimeLength = 18;
// A visit file is a few hundred bytes; anything far larger is not one of ours.
constexpr qint64 MaxVisitFileSize = 16 * 1024;

constexpr char KeyTime[] = "time";
constexpr char KeyPanel[] = "panel";
constexpr char KeyOutcome[] = "outcome";
constexpr char KeyTalk[] = "talkSeconds";
constexpr char KeyDoor[] = "door";
// Kept as a bool for the files of earlier versions, which read a silenced visit as one
// of "Ne pas déranger"; the reason beside it tells the quiet hours apart.
constexpr char KeyQuiet[] = "quiet";
constexpr char KeyQuietReason[] = "quietReason";
constexpr char QuietHoursName[] = "quiet-hours";
constexpr char DoNotDisturbName[] = "do-not-disturb";

struct OutcomeName
{
    VisitOutcome outcome;
    const char *name;
};
// Used in both directions, for writing and reading. The names are stored in the visit files:
// renaming one makes existing files fail with an unknown outcome, and an outcome without an entry
// would be stored as an empty name that does not read back.
constexpr OutcomeName OutcomeNames[] = {
    {VisitOutcome::Missed, "missed"},
    {VisitOutcome::Answered, "answered"},
    {VisitOutcome::AnsweredAutomatically, "answered-automatically"},
    {VisitOutcome::Declined, "declined"},
    {VisitOutcome::Failed, "failed"},
};

QByteArray visitJson(const Visit &visit)
{
    QJsonObject object;
    object.insert(QLatin1String(KeyTime), visit.time.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QLatin1String(KeyPanel), visit.panel);
    object.insert(QLatin1String(KeyOutcome), visitOutcomeName(visit.outcome));
    object.insert(QLatin1String(KeyTalk), visit.talkSeconds);
    object.insert(QLatin1String(KeyDoor), visit.doorKey);
    object.insert(QLatin1String(KeyQuiet), visit.quiet != QuietReason::None);
    if (visit.quiet != QuietReason::None)
        object.insert(QLatin1String(KeyQuietReason),
                      QLatin1String(visit.quiet == QuietReason::QuietHours ? QuietHoursName : DoNotDisturbName));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Empty when the file holds a whole visit; otherwise what is wrong with it.
QString readVisit(const QByteArray &bytes, Visit *visit)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject())
        return parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                            : VisitHistory::tr("pas un objet JSON");
    const QJsonObject object = document.object();
    visit->time = QDateTime::fromString(object.value(QLatin1String(KeyTime)).toString(), Qt::ISODateWithMs);
    if (!visit->time.isValid())
        return VisitHistory::tr("heure illisible");
    if (!visitOutcomeFromName(object.value(QLatin1String(KeyOutcome)).toString(), &visit->outcome))
        return VisitHistory::tr("issue inconnue");
    visit->panel = object.value(QLatin1String(KeyPanel)).toString();
    visit->talkSeconds = std::max(0, object.value(QLatin1String(KeyTalk)).toInt());
    visit->doorKey = object.value(QLatin1String(KeyDoor)).toString();
    visit->quiet = QuietReason::None;
    if (object.value(QLatin1String(KeyQuiet)).toBool())
        visit->quiet = object.value(QLatin1String(KeyQuietReason)).toString() == QLatin1String(QuietHoursName)
                           ? QuietReason::QuietHours
                           : QuietReason::DoNotDisturb;
    return QString();
}

// The time a file's name gives, or its modification time for a name not ours.
QDateTime fileTime(const QFileInfo &file)
{
    QDateTime time = QDateTime::fromString(file.completeBaseName().left(IdTimeLength), QLatin1String(IdTimeFormat));
    if (!time.isValid())
        return file.lastModified();
    // The parsed time is taken as local, but its digits are UTC. This relabels it without
    // converting: 12:00 stays 12:00, now in UTC.
    time.setTimeSpec(Qt::UTC);
    return time;
}
} // namespace

QString visitOutcomeName(VisitOutcome outcome)
{
    for (const OutcomeName &entry : OutcomeNames) {
        if (entry.outcome == outcome)
            return QLatin1String(entry.name);
    }
    return QString();
}

bool visitOutcomeFromName(const QString &name, VisitOutcome *outcome)
{
    for (const OutcomeName &entry : OutcomeNames) {
        if (name == QLatin1String(entry.name)) {
            *outcome = entry.outcome;
            return true;
        }
    }
    // *outcome is left untouched for an unknown name.
    return false;
}

VisitHistory::VisitHistory(const QString &folder)
    : m_folder(folder)
{
}

QString VisitHistory::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String(FolderName);
}

QString VisitHistory::visitPath(const QString &id) const
{
    return m_folder + QLatin1Char('/') + id + QLatin1String(VisitSuffix);
}

QString VisitHistory::stillPath(const QString &id) const
{
    return m_folder + QLatin1Char('/') + id + QLatin1String(StillSuffix);
}

void VisitHistory::protectStill(const QString &id) const
{
    protectFile(stillPath(id));
}

void VisitHistory::protectFile(const QString &path)
{
    QFile::setPermissions(path, OwnerOnlyFileMode);
}

bool VisitHistory::makeFolder(QString *error) const
{
    // Tightened even when it exists: the stills show who came to the door.
    if (QDir().mkpath(m_folder) && QFile::setPermissions(m_folder, OwnerOnlyFolderMode))
        return true;
    if (error)
        *error = tr("Le dossier de l'historique « %1 » ne peut pas être créé.").arg(QDir::toNativeSeparators(m_folder));
    return false;
}

bool VisitHistory::add(Visit &visit, QString *error)
{
    if (!makeFolder(error))
        return false;
    const QString stem = visit.time.toUTC().toString(QLatin1String(IdTimeFormat));
    QString id = stem;
    // Two visits can share a millisecond. The first keeps the bare stem, the next gets "-2", then
    // "-3", so no earlier visit is overwritten.
    for (int n = 2; QFile::exists(visitPath(id)); ++n)
        id = stem + QLatin1Char('-') + QString::number(n);
    // Set before writing, so the caller's visit carries the id even when write() fails.
    visit.id = id;
    return write(visit, error);
}

bool VisitHistory::update(const Visit &visit, QString *error)
{
    // Needs an id that add() has given. There is no check that the file still exists: a visit
    // removed in the meantime is written anew.
    return makeFolder(error) && write(visit, error);
}

bool VisitHistory::write(const Visit &visit, QString *error) const
{
    // Written whole beside the old file and renamed over it: a crash leaves one or the other.
    QSaveFile file(visitPath(visit.id));
    // The order matters: the temporary file gets its permissions before any content goes in, and
    // commit() comes last. When a step fails, the rest is skipped, the temporary file is dropped
    // and the previous visit file stays as it was.
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(OwnerOnlyFileMode)
                         && file.write(visitJson(visit)) >= 0 && file.commit();
    // The result of this second setting is not checked; the visit counts as stored once commit()
    // has succeeded.
    if (written)
        QFile::setPermissions(visitPath(visit.id), OwnerOnlyFileMode);
    else if (error)
        *error = tr("La visite ne peut pas être enregistrée dans « %1 » : %2")
                     .arg(QDir::toNativeSeparators(visitPath(visit.id)), file.errorString());
    return written;
}

VisitHistory::Loaded VisitHistory::load() const
{
    Loaded loaded;
    const QFileInfoList files =
        QDir(m_folder).entryInfoList({QLatin1Char('*') + QLatin1String(VisitSuffix)}, QDir::Files);
    for (const QFileInfo &info : files) {
        Visit visit;
        visit.id = info.completeBaseName();
        QFile file(info.filePath());
        QString problem;
        if (info.size() > MaxVisitFileSize)
            problem = tr("trop grand");
        else if (!file.open(QIODevice::ReadOnly))
            problem = file.errorString();
        else
            problem = readVisit(file.readAll(), &visit);
        if (problem.isEmpty())
            loaded.visits.append(visit);
        else
            loaded.problems.append(tr("La visite « %1 » est illisible (%2) ; le fichier est laissé tel quel.")
                                       .arg(QDir::toNativeSeparators(info.filePath()), problem));
    }
    std::sort(loaded.visits.begin(), loaded.visits.end(),
              [](const Visit &a, const Visit &b) { return a.time != b.time ? a.time > b.time : a.id > b.id; });
    return loaded;
}

void VisitHistory::removeOlderThan(const QDateTime &cutoff) const
{
    // Visits and stills are aged separately, each by its own name. As both carry the same id, they
    // get the same time and go together; files with other suffixes stay.
    const QFileInfoList files = QDir(m_folder).entryInfoList(
        {QLatin1Char('*') + QLatin1String(VisitSuffix), QLatin1Char('*') + QLatin1String(StillSuffix)}, QDir::Files);
    for (const QFileInfo &file : files) {
        // A file exactly at the cutoff is kept. A failed removal is not reported, and the file is
        // simply found again by the next call.
        if (fileTime(file) < cutoff)
            QFile::remove(file.filePath());
    }
}

bool VisitHistory::clear(QString *error) const
{
    // A missing folder counts as cleared. Otherwise the folder itself goes with everything in it,
    // and makeFolder() creates it again for the next visit. On failure, whatever could be removed
    // is already gone.
    if (!QDir(m_folder).exists() || QDir(m_folder).removeRecursively())
        return true;
    if (error)
        *error = tr("L'historique « %1 » n'a pas pu être entièrement effacé.").arg(QDir::toNativeSeparators(m_folder));
    return false;
}

bool VisitHistory::keepDays(int days, const QDateTime &now, QString *error) const
{
    // Zero and negative values both empty the history, so a number from the settings should come
    // through storedHistoryDays(). Only this branch can fail or set *error.
    if (days <= 0)
        return clear(error);
    removeOlderThan(now.addDays(-days));
    return true;
}

MissedVisits VisitHistory::missedSince(const QVector<Visit> &visits, const QDateTime &since)
{
    MissedVisits missed;
    for (const Visit &visit : visits) {
        // A visit at exactly the given time counts as already seen. The null test comes first so
        // that a null time lets every missed visit through.
        if (visit.outcome != VisitOutcome::Missed || (!since.isNull() && visit.time <= since))
            continue;
        ++missed.count;
        // Compares instead of taking the first match, so the visits may come in any order.
        if (!missed.last.isValid() || visit.time > missed.last)
            missed.last = visit.time;
    }
    return missed;
}

int storedHistoryDays(const SettingsStore &settings)
{
    bool ok = false;
    const int days = settings.value(SettingsKey::HistoryDays).toInt(&ok);
    // "30" gives 30 and "0" gives 0, which turns the history off; "abc" and "-5" give the default,
    // so neither reaches the clearing branch of keepDays().
    return ok && days >= 0 ? days : SettingsKey::HistoryDays.defaultNumber();
}

QDateTime storedLastLook(const SettingsStore &settings)
{
    const QDateTime seen =
        QDateTime::fromString(settings.value(SettingsKey::HistorySeen).toString(), Qt::ISODateWithMs);
    return seen.isValid() ? seen : QDateTime();
}

MissedVisits unseenMissedVisits(const SettingsStore &settings, const QVector<Visit> &visits)
{
    return VisitHistory::missedSince(visits, storedLastLook(settings));
}

void markVisitsSeen(SettingsStore &settings, const QDateTime &now)
{
    // Must stay in the format that unseenMissedVisits() parses; the milliseconds matter because
    // visits are compared that finely.
    settings.setValue(SettingsKey::HistorySeen, now.toUTC().toString(Qt::ISODateWithMs));
}

QString talkTimeText(int seconds)
{
    const int s = std::max(0, seconds);
    const QString secs = QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    // Minutes are padded only behind an hour: 42 gives "0:42", while 3723 gives 3723 / 3600 = 1,
    // 62 % 60 = 2 and 3723 % 60 = 3, so "1:02:03".
    if (s < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(secs);
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(secs);
}
