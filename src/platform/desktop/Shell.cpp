#include "Shell.h"
#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

static TShellRecorder*& ActiveRecorder()
{
    static TShellRecorder* recorder = nullptr;
    return recorder;
}

TShellRecorder::TShellRecorder() { ActiveRecorder() = this; }
TShellRecorder::~TShellRecorder() { ActiveRecorder() = nullptr; }

bool ShellOpen(const QString& pathOrUrl)
{
    if (TShellRecorder* r = ActiveRecorder()) {
        r->Opened.append(pathOrUrl);
        return r->OpenResult;
    }
    // A relative name is a file or folder of the current folder when one
    // exists there (the settings name the guide folder so); anything else is
    // an address.
    QUrl url = QUrl::fromUserInput(pathOrUrl, QDir::currentPath());
    if (!url.isValid())
        return false;
    return QDesktopServices::openUrl(url);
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
    if (!xdg.waitForFinished(3000))
        return false;
    return !xdg.readAllStandardOutput().trimmed().isEmpty();
}
