#include "AppMessage.h"
#include "Dialogs.h"
#include "GlobalVar.h"

void AppErrorText(const QString& text)
{
    ShowMessageBox(text, g_Var.MsgTitle, MsgIcon::Information, MsgButtons::Ok);
}

void AppError(const char* key, const char* def)
{
    AppErrorText(g_Var.MessageText(key, def));
}

bool AppAsk(const char* key, const char* def)
{
    return ShowMessageBox(g_Var.MessageText(key, def), g_Var.MsgTitle, MsgIcon::None, MsgButtons::YesNo) == IDYES;
}
