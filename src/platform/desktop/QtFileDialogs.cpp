/*
 * Puts Qt's save-file and print dialogs behind the file-dialog seam. DrawOnPrinter is shared by
 * the print dialog and PrintToPdf, so both draw one page through the same callback on a
 * high-resolution printer.
 */
#include "QtFileDialogs.h"
#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {
// One page on an open printer; false when the printer refuses the job.
bool DrawOnPrinter(QPrinter& printer, const PrintDrawing& drawing)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    drawing(painter);
    // end() reports whether the page was finished and handed to the device.
    return painter.end();
}
}

void InstallQtFileDialogs()
{
    SetSaveFileHandler([](const SaveFileRequest& request) {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.DefaultSuffix);
        dialog.setNameFilter(request.Filter);
        // A cancelled dialog, or one without a selection, gives an empty name.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    });
    SetPrintHandler([](const PrintDrawing& drawing) {
        QPrinter printer(QPrinter::HighResolution); // as PrintToPdf: the same device units
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        // Cancelling the print dialog prints nothing and returns false.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        return DrawOnPrinter(printer, drawing);
    });
}

bool PrintToPdf(const QString& path, const PrintDrawing& drawing)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return DrawOnPrinter(printer, drawing);
}
