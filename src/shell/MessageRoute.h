#pragma once
// Where the messages posted to the application go. Pages and the engine post
// to the application's main window, the launcher; navigation commands and
// the engine's messages belong to the wizard window, which hands the engine's
// messages on to the page on show.
#include "WinMsg.h"

// UM_UDP_REPLY, UM_UDP_TIMEOUT and UM_UDP_EVENT.
bool IsEngineMessage(unsigned msg);
// UM_WIZARD_CMD and the engine's messages.
bool IsWizardMessage(unsigned msg);

// The main window's rule: a wizard message goes on to the wizard window,
// also while the launcher is hidden behind it. False for other messages.
bool RelayToWizard(TMessageEvent& msg);
