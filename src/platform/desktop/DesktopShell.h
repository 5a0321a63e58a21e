#pragma once
// The desktop's own shell services behind the seam of Shell.h (the
// program's main()): documents and addresses open with the desktop's default
// application, associations are asked of xdg-mime.
#include <QByteArray>

void InstallDesktopShell();

// The answer of "xdg-mime query default": `finished` false when it could not
// start or did not end in time. Only a clean run that names nothing is a
// clear "none".
bool AnswerNamesApplication(bool finished, int exitCode, const QByteArray& output);
