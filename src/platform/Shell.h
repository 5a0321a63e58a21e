#pragma once
// Shell services behind one seam, like the dialogs: open a document, folder
// or web address with the desktop's default application, and ask whether any
// application is associated with a file's type. The program installs the
// desktop's own services (InstallDesktopShell), tests a recorder.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

struct ShellHandlers {
    std::function<bool(const QString& pathOrUrl)> Open;
    std::function<bool(const QString& filePath)> HasAssociatedApplication;
};

// Returns the previous handlers.
ShellHandlers SetShellHandlers(ShellHandlers handlers);

// `pathOrUrl`: an absolute path, or a name with a scheme (a web address).
// Without a handler installed nothing is opened: false.
bool ShellOpen(const QString& pathOrUrl);
// What ShellOpen takes for a name from the settings: a name with a scheme
// ("https:", "mailto:") as it is; any other name is a file or folder, a
// relative one resolved against `folder` (the program's, where the disc's
// documents lie) rather than the current folder.
QString ShellTarget(const QString& name, const QString& folder);
// What ShellOpen's argument names: a name with a scheme as a URL, anything
// else as a local file; invalid for an empty name.
QUrl ShellUrl(const QString& pathOrUrl);

// False only when the desktop clearly answers that no application is
// associated with the file's type; a lookup that failed says nothing, and
// the file is then tried. Without a handler installed: true.
bool HasAssociatedApplication(const QString& filePath);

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

private:
    ShellHandlers m_Previous;
};
