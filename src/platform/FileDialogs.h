#pragma once
// The save-file and print dialogs behind one seam, like the message boxes:
// the program installs the real dialogs, tests install answers of their own
// (a file name, a PDF printer).
#include <QString>
#include <functional>

class QPainter;

struct SaveFileRequest {
    QString DefaultSuffix; // "txt"
    QString Filter;        // "Text File(*.txt)"
};

// The chosen path, or empty when the user cancelled.
using SaveFileHandler = std::function<QString(const SaveFileRequest&)>;
// Draws one page on the painter of the printer the user chose.
using PrintDrawing = std::function<void(QPainter&)>;
// Runs the print dialog and, unless cancelled, the drawing; true when printed.
using PrintHandler = std::function<bool(const PrintDrawing&)>;

// Each returns the previous handler.
SaveFileHandler SetSaveFileHandler(SaveFileHandler handler);
PrintHandler SetPrintHandler(PrintHandler handler);

// Without a handler installed: cancelled.
QString AskSaveFileName(const SaveFileRequest& request);
bool PrintWithDialog(const PrintDrawing& drawing);
