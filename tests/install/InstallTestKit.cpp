/*
 * Builds the list of paths an install must hold from the shared tables, and lists what a folder
 * really holds in the same prefix-relative, sorted form, so the two compare directly. It also runs
 * external tools with a time limit and captures their combined output and exit code.
 */
#include "InstallTestKit.h"
#include <QDirIterator>
#include <QProcess>

QString IconPath(int size)
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(QLatin1String(kAppId));
}

QStringList ExpectedInstallPaths()
{
    QStringList paths;
    for (const TInstalledFile& file : kInstalledFiles)
        paths << QString::fromLatin1(file.Path);
    for (int size : kIconSizes)
        paths << IconPath(size);
    paths.sort();
    return paths;
}

QStringList FilesBelow(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next().mid(folder.size() + 1);
    paths.sort();
    return paths;
}

TToolRun RunTool(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    TToolRun run;
    // On a failed start or a timeout, the process is killed and reaped, and ExitCode stays -1.
    if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        run.Output = program + QStringLiteral(": ") + p.errorString();
        return run;
    }
    run.Output = QString::fromLocal8Bit(p.readAll());
    // A crash gives -1, so a crashed tool never passes as exit code 0.
    run.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}
