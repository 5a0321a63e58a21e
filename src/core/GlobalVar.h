#pragma once
// g_Var: the one global state record. The settings and texts read at
// start-up (not changed after loading), and the wizard session it inherits:
// the user's choices along the wizard and the device configuration as read
// (Cur*) and as to be sent (New*).
#include "CThreadIni.h"
#include "ConfigTypes.h"
#include "WizardSession.h"
#include <QString>
#include <memory>
#include <string>

class TGlobalVar : public TWizardSession {
public:
    TGlobalVar();
    virtual ~TGlobalVar();
    TGlobalVar(const TGlobalVar&) = delete;
    TGlobalVar& operator=(const TGlobalVar&) = delete;

    // The settings file beside the program: "<program>.ini".
    bool LoadSettings();
    // The same as if the program were `programPath` (tests load the shipped settings).
    bool LoadSettings(const std::string& programPath);
    void ResetIpConfig(IpConfig& ip);
    void ResetWlConfig(WlConfig& wl);
    // A device was picked: the session starts on it with the settings' SSID.
    void StartSession(const DeviceRecord& device);
    TWizardSession& Session() { return *this; }

    QString ExePath;
    std::unique_ptr<CThreadIni> Ini;
    QString ShortName;
    QString MutexName;
    QString AppTitle;
    QString MsgTitle;
    QString AcrobatReader;
    QString AcrobatReaderTitle;
    bool NonWorking = false;

    // Display labels, one per row of the label table, in row order.
    QString SecurityNone, SecurityWEP, SecurityWPAPSK, SecurityWPA;
    QString AuthenOpen, AuthenShared, AuthenAuto;
    QString WEP64, WEP128;
    QString WPA_WPA, WPA_WPA2, WPA_WPAAuto;
    QString CipherTKIP, CipherAES, CipherAuto;
    // "Wirless": the settings file's keys, kept as spelled.
    QString WirlessMode_BG, WirlessMode_B, WirlessMode_A, WirlessMode_ABG, WirlessMode_G,
        WirlessMode_ABGN, WirlessMode_N, WirlessMode_GN, WirlessMode_AN, WirlessMode_BGN;

    // Code to text, as the pages show the wireless settings; empty for an
    // unknown code.
    QString SecurityModeText(int code) const;
    QString AuthModeText(int code) const;
    QString WepKeyLenText(int code) const;
    QString WpaModeText(int code) const;
    QString WpaCipherText(int code) const;
    QString WirelessModeText(int code) const;

    // The settings file: [Product], [Setting], [String] and [Message] reads.
    QString ReadSetting(const char* section, const char* key, const QString& def) const;
    QString MessageText(const char* key, const char* def) const;

    struct LabelRow {
        const char* Key;
        const char* Default;
        QString TGlobalVar::*Field;
    };
    static const LabelRow LabelTable[25];

private:
    void ResetLabels();
    QString DefaultSsid() const;
};

extern TGlobalVar g_Var;
