/*
 * Routes every dialog through one process-wide handler as a DialogRecord. The three Show functions
 * only build records, and the answer comes from the handler. TDialogRecorder installs itself for
 * its lifetime and puts the handler it replaced back on destruction.
 */
#include "Dialogs.h"
#include <QCoreApplication>

namespace {
DialogHandler& Handler()
{
    // A function-local static, created on first use.
    static DialogHandler handler;
    return handler;
}

int Show(const DialogRecord& r)
{
    if (Handler())
        return Handler()(r);
    // No user interface installed: never block, give the safe answer.
    return r.Buttons == MsgButtons::YesNo ? IDNO : IDOK;
}
}

DialogHandler SetDialogHandler(DialogHandler handler)
{
    DialogHandler previous = Handler();
    Handler() = std::move(handler);
    return previous;
}

int ShowMessageBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons)
{
    return Show({DialogKind::MessageBox, title, text, icon, buttons});
}

void ShowSimpleMessage(const QString& text)
{
    Show({DialogKind::SimpleMessage, QCoreApplication::applicationName(), text, MsgIcon::None, MsgButtons::Ok});
}

void ShowException(const QString& text)
{
    Show({DialogKind::Exception, QCoreApplication::applicationName(), text, MsgIcon::Information, MsgButtons::Ok});
}

TDialogRecorder::TDialogRecorder()
{
    // Recorders nest when destroyed in reverse order of creation, each restoring the handler it
    // replaced.
    m_Previous = SetDialogHandler([this](const DialogRecord& r) {
        Records.append(r);
        if (OnShow)
            OnShow(r);
        // Answers are used front first: with {IDYES} the first dialog gets IDYES and later ones
        // get the default.
        if (!Answers.isEmpty())
            return Answers.takeFirst();
        return r.Buttons == MsgButtons::YesNo ? int(IDNO) : int(IDOK);
    });
}

TDialogRecorder::~TDialogRecorder()
{
    SetDialogHandler(m_Previous);
}
