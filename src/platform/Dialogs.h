#pragma once
// Message boxes, the simple message dialog and the exception display, behind
// one seam: the program installs the real Qt dialogs, tests install a recorder
// that answers and remembers what would have been shown.
#include <QList>
#include <QString>
#include <functional>

enum class MsgIcon { None, Information };
enum class MsgButtons { Ok, YesNo };
enum MsgResult { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };
enum class DialogKind { MessageBox, SimpleMessage, Exception };

struct DialogRecord {
    DialogKind Kind = DialogKind::MessageBox;
    QString Title;
    QString Text;
    MsgIcon Icon = MsgIcon::None;
    MsgButtons Buttons = MsgButtons::Ok;
};

using DialogHandler = std::function<int(const DialogRecord&)>;

// Returns the previous handler.
DialogHandler SetDialogHandler(DialogHandler handler);

int ShowMessageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons);
// A plain message box: an OK button, the application's title as caption.
void ShowSimpleMessage(const QString& text);
// The application's standard exception display.
void ShowException(const QString& text);

// Test seam: while alive, answers every dialog from Answers (front first;
// IDOK for OK boxes and IDNO for questions when empty) and records it.
class TDialogRecorder {
public:
    TDialogRecorder();
    ~TDialogRecorder();
    TDialogRecorder(const TDialogRecorder&) = delete;
    TDialogRecorder& operator=(const TDialogRecorder&) = delete;

    QList<DialogRecord> Records;
    QList<int> Answers;
    // Called after recording, before answering (for example to check state).
    std::function<void(const DialogRecord&)> OnShow;

private:
    DialogHandler m_Previous;
};
