#pragma once

#include <QString>
#include <QStringList>

// The program's activity log as it stands, time stamps and line ends included.
QString activityLog();
// The messages of an activity log file without their time stamps, in order.
QStringList activityLogMessagesIn(const QString &path);
// Whether expected occurs in lines in this order (other lines may come between).
bool containsInOrder(const QStringList &lines, const QStringList &expected);
