#pragma once

#include <QString>
#include <QStringList>

// The messages of an activity log file without their time stamps, in order.
QStringList activityLogMessagesIn(const QString &path);
// Whether expected occurs in lines in this order (other lines may come between).
bool containsInOrder(const QStringList &lines, const QStringList &expected);
