/*
 * Shows and logs the application's message boxes. Errors use the Information icon and OK, while
 * AppAsk logs the answer and returns true only when the box returns IDYES.
 */
#include "AppMessage.h"
#include "CDebug.h"
#include "Dialogs.h"
#include "GlobalVar.h"

void AppErrorText(const QString& text)
{
    DebugLog("AppError() %s", qUtf8Printable(text));
    ShowMessageBox(text, g_Var.MsgTitle, MsgIcon::Information, MsgButtons::Ok);
}

void AppError(const char* key, const char* def)
{
    AppErrorText(g_Var.MessageText(key, def));
}

bool AppAsk(const char* key, const char* def)
{
    const QString text = g_Var.MessageText(key, def);
    const bool yes = ShowMessageBox(text, g_Var.MsgTitle, MsgIcon::None, MsgButtons::YesNo) == IDYES;
    DebugLog("AppAsk() %s %s", qUtf8Printable(text), yes ? "Yes" : "No");
    return yes;
}
