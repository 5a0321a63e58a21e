/*
 * Installs the file dialogs, then a message-box handler that shows each record as a modal
 * QMessageBox over the active window.
 */
#include "QtDialogs.h"
#include "Dialogs.h"
#include "QtFileDialogs.h"
#include <QApplication>
#include <QMessageBox>

void InstallQtDialogs()
{
    InstallQtFileDialogs();
    SetDialogHandler([](const DialogRecord& r) {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(r.Title);
        box.setText(r.Text);
        // Only Information shows an icon; any other value shows none.
        box.setIcon(r.Icon == MsgIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon);
        if (r.Buttons == MsgButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            // Any answer other than Yes maps to IDNO.
            return box.exec() == QMessageBox::Yes ? int(IDYES) : int(IDNO);
        }
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return int(IDOK);
    });
}
