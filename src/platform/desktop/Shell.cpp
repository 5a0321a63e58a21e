/*
 * Implements the shell services directly, with at most one active TShellRecorder as the test seam.
 * While a recorder is set, ShellOpen and HasAssociatedApplication only record their argument and
 * return the recorder's answer. Otherwise opening goes to QDesktopServices, and association
 * queries ask xdg-mime, whose reply AnswerNamesApplication reads.
 */
#include "Shell.h"
#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

static TShellRecorder*& ActiveRecorder()
{
    static TShellRecorder* recorder = nullptr;
    return recorder;
}

TShellRecorder::TShellRecorder() { ActiveRecorder() = this; }
// Resets the pointer to none, not to any recorder made before this one.
TShellRecorder::~TShellRecorder() { ActiveRecorder() = nullptr; }

// "https://...", "mailto:..."; a single letter before the colon is a
// Windows drive, not a scheme.
static bool HasScheme(const QString& name)
{
    // Needs two or more characters before the colon, so "C:\docs" stays a path.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(name).hasMatch();
}

bool ShellOpen(const QString& pathOrUrl)
{
    if (TShellRecorder* r = ActiveRecorder()) {
        r->Opened.append(pathOrUrl);
        return r->OpenResult;
    }
    // An empty name never reaches the desktop; a name with a scheme is a URL, and anything else a
    // local file.
    if (pathOrUrl.isEmpty())
        return false;
    const QUrl url = HasScheme(pathOrUrl) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
}

QString ShellTarget(const QString& name, const QString& folder)
{
    if (name.isEmpty() || HasScheme(name) || QDir::isAbsolutePath(name))
        return name;
    return QDir::cleanPath(QDir(folder).filePath(name));
}

bool HasAssociatedApplication(const QString& filePath)
{
    if (TShellRecorder* r = ActiveRecorder()) {
        r->AssociationQueries.append(filePath);
        return r->HasAssociation;
    }
    const QString mime = QMimeDatabase().mimeTypeForFile(filePath).name();
    QProcess xdg;
    xdg.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mime});
    // Three-second limit; a timed-out or crashed query is killed and read as giving no clear
    // answer.
    const bool finished = xdg.waitForFinished(3000) && xdg.exitStatus() == QProcess::NormalExit;
    if (!finished)
        xdg.kill();
    return AnswerNamesApplication(finished, xdg.exitCode(), xdg.readAllStandardOutput());
}

bool AnswerNamesApplication(bool finished, int exitCode, const QByteArray& output)
{
    return !(finished && exitCode == 0 && output.trimmed().isEmpty());
}
