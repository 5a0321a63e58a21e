#pragma once
// The application's message boxes: text from [Message] under a key with the
// English default, titled with g_Var.MsgTitle.
#include <QString>

// Information icon, OK button.
void AppError(const char* key, const char* def);
void AppErrorText(const QString& text);
// Yes and No, no icon; true for Yes.
bool AppAsk(const char* key, const char* def);
