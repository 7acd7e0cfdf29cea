// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

// Opens a file in the desktop's viewer: Notepad on Windows, xdg-open where it is
// installed, otherwise whatever Qt's desktop services choose. Each call starts a
// viewer of its own, which outlives the program.
class FileViewer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~FileViewer() override;

    void open(const QString &path);

signals:
    // Nothing could open path: no viewer, or the one started refused it.
    void failed(const QString &path);
};
