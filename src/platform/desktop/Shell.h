#pragma once
// Shell services: open a document, folder or web address with the desktop's
// default application, and ask whether any application is associated with a
// file's type. Tests replace both through TShellRecorder.
#include <QString>
#include <QStringList>

bool ShellOpen(const QString& pathOrUrl);
// False when the desktop names no default application for the file's type.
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
};
