#pragma once
// The real save-file and print dialogs, and a printer that writes a PDF file
// (tests print through the same drawing code).
#include "FileDialogs.h"

void InstallQtFileDialogs();
// Draws one page into a PDF file at `path`; false when it cannot be written.
bool PrintToPdf(const QString& path, const PrintDrawing& drawing);
