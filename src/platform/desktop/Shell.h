#pragma once
// Shell services: open a document, folder or web address with the desktop's
// default application, and ask whether any application is associated with a
// file's type. Tests replace both through TShellRecorder.
#include <QString>
#include <QStringList>

// `pathOrUrl`: an absolute path, or a name with a scheme (a web address).
bool ShellOpen(const QString& pathOrUrl);
// What ShellOpen takes for a name from the settings: a name with a scheme
// ("https:", "mailto:") as it is; any other name is a file or folder, a
// relative one resolved against `folder` (the program's, where the disc's
// documents lie) rather than the current folder.
QString ShellTarget(const QString& name, const QString& folder);

// False only when the desktop clearly answers that no application is
// associated with the file's type; a lookup that failed says nothing, and
// the file is then tried.
bool HasAssociatedApplication(const QString& filePath);
// The answer of "xdg-mime query default": `finished` false when it could not
// start or did not end in time. Only a clean run that names nothing is a
// clear "none".
bool AnswerNamesApplication(bool finished, int exitCode, const QByteArray& output);

// Test seam: while alive, nothing is opened; calls are recorded and answered.
class TShellRecorder {
public:
    TShellRecorder();
    ~TShellRecorder();
    TShellRecorder(const TShellRecorder&) = delete;
    TShellRecorder& operator=(const TShellRecorder&) = delete;

    QStringList Opened;
    QStringList AssociationQueries;
    bool OpenResult = true;
    bool HasAssociation = true;
};
