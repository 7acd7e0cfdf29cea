#include "core/VisitHistory.h"

#include "core/OwnerOnlyFiles.h"
#include "core/RegularFiles.h"
#include "core/SettingsKeys.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {
// Named here rather than after the application, whose name is a translated text.
constexpr char FolderName[] = "/Domivox/visits";
constexpr char VisitSuffix[] = ".visit";
constexpr char StillSuffix[] = ".jpg";
// Where the SIP library writes a still before it renames it.
constexpr char UnfinishedSuffix[] = ".part";
// The id starts with the visit's time in UTC, so that a damaged file still has its age.
constexpr char IdTimeFormat[] = "yyyyMMdd'T'HHmmsszzz";
constexpr int IdTimeLength = 18;
// A visit file is a few hundred bytes; anything far larger is not one of ours.
constexpr qint64 MaxVisitFileSize = 16 * 1024;
// The names of our files: an id (its time, "-" and a number for a second visit of
// that millisecond) and a suffix. Nothing else in the folder is ours to read or remove.
const QRegularExpression &ourFileName()
{
    static const QRegularExpression name(
        QStringLiteral("^(\\d{8}T\\d{9}(?:-\\d{1,9})?)(\\.visit|\\.jpg|\\.jpg\\.part)$"));
    return name;
}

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

QString unfinishedStillSuffix()
{
    return QLatin1String(StillSuffix) + QLatin1String(UnfinishedSuffix);
}

// The time a file's name gives; invalid for a name not ours.
QDateTime fileTime(const QString &name)
{
    QDateTime time = QDateTime::fromString(name.left(IdTimeLength), QLatin1String(IdTimeFormat));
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
    narrowRegularFile(path);
}

QString VisitHistory::prepareStill(const QString &id) const
{
    // The library writes the still beside its name and renames it once whole; made
    // here first, the file is the user's alone from its first byte and no link.
    QFile unfinished;
    if (folderProblem().isEmpty())
        createOwnerOnlyFile(unfinished, stillPath(id) + QLatin1String(UnfinishedSuffix));
    return stillPath(id);
}

QString VisitHistory::folderProblem() const
{
    for (const QString &folder : {QFileInfo(m_folder).absolutePath(), m_folder}) {
        const QString problem = privateFolderProblem(folder);
        if (!problem.isEmpty())
            return tr("L'historique des visites n'est pas utilisé : le dossier « %1 » n'est pas sûr (%2).")
                .arg(QDir::toNativeSeparators(folder), problem);
    }
    return QString();
}

bool VisitHistory::makeFolder(QString *error) const
{
    const QString problem = folderProblem();
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Made the user's alone at once, whatever the umask; the visits folder is tightened
    // even when it exists: the stills show who came to the door.
    const QString parent = QFileInfo(m_folder).absolutePath();
    QDir().mkpath(QFileInfo(parent).absolutePath());
    if (QDir().mkdir(parent))
        QFile::setPermissions(parent, OwnerOnlyFolderMode);
    if ((QDir().mkdir(m_folder) || QFileInfo(m_folder).isDir()) && QFile::setPermissions(m_folder, OwnerOnlyFolderMode))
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
    for (int n = 2; QFileInfo(visitPath(id)).exists() || QFileInfo(visitPath(id)).isSymLink(); ++n)
        id = stem + QLatin1Char('-') + QString::number(n);
    visit.id = id;
    if (!write(visit, error))
        return false;
    keepCeiling();
    return true;
}

bool VisitHistory::update(const Visit &visit, QString *error)
{
    return makeFolder(error) && write(visit, error);
}

bool VisitHistory::write(const Visit &visit, QString *error) const
{
    const QByteArray json = visitJson(visit);
    // Nothing is written that load() would refuse to read back.
    if (json.size() > MaxVisitFileSize) {
        if (error)
            *error = tr("La visite ne peut pas être enregistrée dans « %1 » : %2")
                         .arg(QDir::toNativeSeparators(visitPath(visit.id)), tr("trop grand"));
        return false;
    }
    // Written whole beside the old file and renamed over it: a crash leaves one or the other.
    QSaveFile file(visitPath(visit.id));
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(OwnerOnlyFileMode)
                         && file.write(json) >= 0 && file.commit();
    if (written)
        protectFile(visitPath(visit.id));
    else if (error)
        *error = tr("La visite ne peut pas être enregistrée dans « %1 » : %2")
                     .arg(QDir::toNativeSeparators(visitPath(visit.id)), file.errorString());
    return written;
}

QStringList VisitHistory::ourFiles(const QStringList &suffixes) const
{
    QStringList files;
    const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = ourFileName().match(name);
        if (match.hasMatch() && suffixes.contains(match.captured(2)))
            files.append(name);
    }
    return files;
}

VisitHistory::Loaded VisitHistory::load() const
{
    Loaded loaded;
    const QString unsafe = folderProblem();
    if (!unsafe.isEmpty()) {
        loaded.problems.append(unsafe);
        return loaded;
    }
    const QStringList files = ourFiles({QLatin1String(VisitSuffix)});
    for (const QString &name : files) {
        Visit visit;
        visit.id = name.left(name.size() - int(qstrlen(VisitSuffix)));
        const QString path = visitPath(visit.id);
        QByteArray bytes;
        QString problem;
        if (readRegularFile(path, MaxVisitFileSize, &bytes, &problem))
            problem = readVisit(bytes, &visit);
        if (problem.isEmpty())
            loaded.visits.append(visit);
        else
            loaded.problems.append(tr("La visite « %1 » est illisible (%2) ; le fichier est laissé tel quel.")
                                       .arg(QDir::toNativeSeparators(path), problem));
    }
    m_count = files.size();
    std::sort(loaded.visits.begin(), loaded.visits.end(),
              [](const Visit &a, const Visit &b) { return a.time != b.time ? a.time > b.time : a.id > b.id; });
    return loaded;
}

void VisitHistory::removeFiles(const QStringList &names) const
{
    for (const QString &name : names)
        QFile::remove(m_folder + QLatin1Char('/') + name);
}

void VisitHistory::removeOlderThan(const QDateTime &cutoff) const
{
    if (!folderProblem().isEmpty())
        return;
    QStringList old = ourFiles({QLatin1String(VisitSuffix), QLatin1String(StillSuffix), unfinishedStillSuffix()});
    old.erase(std::remove_if(old.begin(), old.end(), [&](const QString &name) { return fileTime(name) >= cutoff; }),
              old.end());
    removeFiles(old);
}

void VisitHistory::removeUnfinishedStills() const
{
    if (folderProblem().isEmpty())
        removeFiles(ourFiles({unfinishedStillSuffix()}));
}

void VisitHistory::keepCeiling()
{
    if (m_count < 0)
        m_count = ourFiles({QLatin1String(VisitSuffix)}).size();
    else
        ++m_count;
    if (m_count <= MaxVisits)
        return;
    // The names sort by time: the oldest go first, with their stills.
    const QStringList visits = ourFiles({QLatin1String(VisitSuffix)});
    QStringList old;
    for (int i = 0; i < visits.size() - MaxVisits; ++i) {
        const QString id = visits.at(i).left(visits.at(i).size() - int(qstrlen(VisitSuffix)));
        old << visits.at(i) << id + QLatin1String(StillSuffix) << id + unfinishedStillSuffix();
    }
    removeFiles(old);
    m_count = std::min<int>(visits.size(), MaxVisits);
}

bool VisitHistory::clear(QString *error) const
{
    const QString unsafe = folderProblem();
    if (unsafe.isEmpty() && QFileInfo(m_folder).isDir()) {
        removeFiles(ourFiles({QLatin1String(VisitSuffix), QLatin1String(StillSuffix), unfinishedStillSuffix()}));
        // What is not ours stays, and so does the folder that holds it.
        QDir().rmdir(m_folder);
    }
    m_count = -1;
    if (unsafe.isEmpty() && ourFiles({QLatin1String(VisitSuffix), QLatin1String(StillSuffix)}).isEmpty())
        return true;
    if (error)
        *error =
            unsafe.isEmpty()
                ? tr("L'historique « %1 » n'a pas pu être entièrement effacé.").arg(QDir::toNativeSeparators(m_folder))
                : unsafe;
    return false;
}

bool VisitHistory::keepDays(int days, const QDateTime &now, QString *error) const
{
    if (days <= 0)
        return clear(error);
    removeOlderThan(now.addDays(-days));
    return true;
}

MissedVisits VisitHistory::missedSince(const QVector<Visit> &visits, const QDateTime &since)
{
    MissedVisits missed;
    for (const Visit &visit : visits) {
        if (visit.outcome != VisitOutcome::Missed || (!since.isNull() && visit.time <= since))
            continue;
        ++missed.count;
        if (!missed.last.isValid() || visit.time > missed.last)
            missed.last = visit.time;
    }
    return missed;
}

int storedHistoryDays(const SettingsStore &settings)
{
    bool ok = false;
    const int days = settings.value(SettingsKey::HistoryDays).toInt(&ok);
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
    settings.setValue(SettingsKey::HistorySeen, now.toUTC().toString(Qt::ISODateWithMs));
}

QString talkTimeText(int seconds)
{
    const int s = std::max(0, seconds);
    const QString secs = QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    if (s < 3600)
        return QStringLiteral("%1:%2").arg(s / 60).arg(secs);
    return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QLatin1Char('0')).arg(secs);
}
