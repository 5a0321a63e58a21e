#pragma once
// Whether a top-level window with exactly this title exists on the desktop
// (the document reader's installer, while it runs). On X11 the window
// manager's client list is read; elsewhere the answer is "none".
#include <QString>
#include <QStringList>

bool TopLevelWindowExists(const QString& title);

// Test seam: while alive, answers from Titles instead of the desktop.
class TWindowFinderStub {
public:
    TWindowFinderStub();
    ~TWindowFinderStub();
    TWindowFinderStub(const TWindowFinderStub&) = delete;
    TWindowFinderStub& operator=(const TWindowFinderStub&) = delete;
    QStringList Titles;
    int Queries = 0;
};
