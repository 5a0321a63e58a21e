#pragma once
// The wireless codes as the wizard names and proposes them, shared with
// kva-setup-cli: the texts of a survey entry's codes, and the security and
// WPA mode proposed for joining a surveyed network.
#include "ConfigTypes.h"
#include <QString>
#include <cstdint>

// Which texts the authentication column knows: all eight codes on the
// survey page, codes 0 to 4 in the WPS dialog.
enum class TAuthTexts { Full, WpsOnly };

QString EncryptionText(int code);
QString AuthenticationText(int code, TAuthTexts texts);

// The security code proposed for joining this access point.
int SecurityFor(const SurveyEntry& ap);
// The WPA mode that joins an access point of this authentication kind.
int WpaModeFor(int authentication);
