#include "core/UserTempPath.h"

#include <QDir>
#include <QStandardPaths>

QString userTempPath()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}
