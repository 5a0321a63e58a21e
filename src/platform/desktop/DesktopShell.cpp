/*
 * Installs handlers that open names through QDesktopServices and ask xdg-mime for the default
 * application of a file's MIME type.
 */
#include "DesktopShell.h"
#include "Shell.h"
#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>

namespace {
bool OpenWithDesktop(const QString& pathOrUrl)
{
    const QUrl url = ShellUrl(pathOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool AskDesktopForApplication(const QString& filePath)
{
    const QString mime = QMimeDatabase().mimeTypeForFile(filePath).name();
    QProcess xdg;
    xdg.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    // Waits at most three seconds; a crash or a timeout counts as not finished, and the process is
    // killed.
    const bool finished = xdg.waitForFinished(3000) && xdg.exitStatus() == QProcess::NormalExit;
    if (!finished)
        xdg.kill();
    return AnswerNamesApplication(finished, xdg.exitCode(), xdg.readAllStandardOutput());
}
}

void InstallDesktopShell() { SetShellHandlers({OpenWithDesktop, AskDesktopForApplication}); }

bool AnswerNamesApplication(bool finished, int exitCode, const QByteArray& output)
{
    // Exit 0 with the output "\n" gives false; exit 1, or a query that never started, gives true.
    return !(finished && exitCode == 0 && output.trimmed().isEmpty());
}
