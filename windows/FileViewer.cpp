// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/FileViewer.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
constexpr char WindowsViewer[] = "notepad.exe";
// Its exit code says whether a program took the file (0) or none could (3, 4).
constexpr char DesktopOpener[] = "xdg-open";
} // namespace

// The path goes to the viewer as one argument of its own, never inside a command line.
void FileViewer::open(const QString &path)
{
    const QString viewer = QStandardPaths::findExecutable(QLatin1String(WindowsViewer));
    if (!viewer.isEmpty()) {
        if (!QProcess::startDetached(viewer, {path}))
            emit failed(path);
        return;
    }
    const QString opener = QStandardPaths::findExecutable(QLatin1String(DesktopOpener));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            emit failed(path);
        return;
    }
    auto *process = new QProcess(this);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process, path](int code, QProcess::ExitStatus status) {
                if (status != QProcess::NormalExit || code != 0)
                    emit failed(path);
                process->deleteLater();
            });
    connect(process, &QProcess::errorOccurred, this, [this, process, path](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        emit failed(path);
        process->deleteLater();
    });
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(opener, {path});
}

FileViewer::~FileViewer()
{
    // An opener may run as long as the viewer it started: both outlive this object.
    for (QProcess *process : findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly)) {
        process->disconnect(this);
        process->setParent(nullptr);
    }
}
