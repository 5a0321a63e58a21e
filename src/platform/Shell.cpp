/*
 * Keeps one process-wide pair of shell handlers and routes ShellOpen and HasAssociatedApplication
 * through them, with a fixed answer when a handler is empty. TShellRecorder installs recording
 * handlers when constructed and puts back the pair it replaced when destroyed, so recorders nest
 * when they are destroyed in reverse order.
 */
#include "Shell.h"
#include <QDir>
#include <QRegularExpression>

namespace {
ShellHandlers& Handlers()
{
    static ShellHandlers handlers;
    return handlers;
}

// "https://...", "mailto:..."; a single letter before the colon is a
// Windows drive, not a scheme.
bool HasScheme(const QString& name)
{
    // Needs two or more characters before the colon: "https:" and "ab:" match, "C:" does not.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(name).hasMatch();
}
}

ShellHandlers SetShellHandlers(ShellHandlers handlers)
{
    ShellHandlers previous = Handlers();
    Handlers() = std::move(handlers);
    return previous;
}

bool ShellOpen(const QString& pathOrUrl)
{
    return Handlers().Open ? Handlers().Open(pathOrUrl) : false;
}

QString ShellTarget(const QString& name, const QString& folder)
{
    if (name.isEmpty() || HasScheme(name) || QDir::isAbsolutePath(name))
        return name;
    // For example, "docs/../manual.pdf" with folder "/opt/kva" becomes "/opt/kva/manual.pdf".
    return QDir::cleanPath(QDir(folder).filePath(name));
}

QUrl ShellUrl(const QString& pathOrUrl)
{
    if (pathOrUrl.isEmpty())
        return QUrl();
    return HasScheme(pathOrUrl) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl);
}

bool HasAssociatedApplication(const QString& filePath)
{
    return Handlers().HasAssociatedApplication ? Handlers().HasAssociatedApplication(filePath) : true;
}

TShellRecorder::TShellRecorder()
{
    // The installed lambdas hold this pointer, so the destructor must replace them before the
    // recorder's fields go away.
    m_Previous = SetShellHandlers({[this](const QString& pathOrUrl) {
                                       Opened.append(pathOrUrl);
                                       return OpenResult;
                                   },
                                   [this](const QString& filePath) {
                                       AssociationQueries.append(filePath);
                                       return HasAssociation;
                                   }});
}

TShellRecorder::~TShellRecorder() { SetShellHandlers(m_Previous); }
