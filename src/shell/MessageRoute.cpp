/*
 * Classifies application messages and relays wizard ones to FormMain. They count as handled even
 * when no wizard window exists.
 */
#include "MessageRoute.h"
#include "TFormMain.h"

bool IsEngineMessage(unsigned msg)
{
    return msg == UM_UDP_REPLY || msg == UM_UDP_TIMEOUT || msg == UM_UDP_EVENT;
}

bool IsWizardMessage(unsigned msg) { return msg == UM_WIZARD_CMD || IsEngineMessage(msg); }

bool RelayToWizard(TMessageEvent& msg)
{
    if (!IsWizardMessage(msg.Msg))
        return false;
    if (FormMain)
        msg.Result = SendMessage(FormMain, msg.Msg, msg.WParam, msg.LParam);
    return true;
}
