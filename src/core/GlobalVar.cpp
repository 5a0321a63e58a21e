/*
 * Defines g_Var and fills it from "<program>.ini". LabelTable ties each display-label field to its
 * [String] key and English default through member pointers, so ResetLabels and LoadSettings walk
 * the same rows. The *Text methods map a numeric code to one of these labels by its position in a
 * fixed list.
 */
#include "GlobalVar.h"
#include "DeviceDefaults.h"
#include "ProgramPath.h"
#include "TextUtil.h"

TGlobalVar g_Var;

// The 25 rows match the 25 label fields declared in the header, in the same order.
const TGlobalVar::LabelRow TGlobalVar::LabelTable[25] = {
    {"SecurityNone", "None", &TGlobalVar::SecurityNone},
    {"SecurityWEP", "WEP", &TGlobalVar::SecurityWEP},
    {"SecurityWPAPSK", "WPA-PSK", &TGlobalVar::SecurityWPAPSK},
    {"SecurityWPA", "WPA", &TGlobalVar::SecurityWPA},
    {"AuthenOpen", "Open", &TGlobalVar::AuthenOpen},
    {"AuthenShared", "Shared", &TGlobalVar::AuthenShared},
    {"AuthenAuto", "Auto", &TGlobalVar::AuthenAuto},
    {"WEP64", "64 bit", &TGlobalVar::WEP64},
    {"WEP128", "128 bit", &TGlobalVar::WEP128},
    {"WPA_WPA", "WPA Only", &TGlobalVar::WPA_WPA},
    {"WPA_WPA2", "WPA2 Only", &TGlobalVar::WPA_WPA2},
    {"WPA_WPAAuto", "WPA or WPA2", &TGlobalVar::WPA_WPAAuto},
    {"CipherTKIP", "TKIP", &TGlobalVar::CipherTKIP},
    {"CipherAES", "AES", &TGlobalVar::CipherAES},
    {"CipherAuto", "TKIP and AES", &TGlobalVar::CipherAuto},
    {"WirlessMode_BG", "2.4GHz 802.11 b/g mixed mode", &TGlobalVar::WirlessMode_BG},
    {"WirlessMode_B", "2.4GHz 802.11 b only", &TGlobalVar::WirlessMode_B},
    {"WirlessMode_A", "2.4GHz 802.11 a only", &TGlobalVar::WirlessMode_A},
    {"WirlessMode_ABG", "2.4GHz 802.11 a/b/g mixed mode", &TGlobalVar::WirlessMode_ABG},
    {"WirlessMode_G", "2.4GHz 802.11 g only", &TGlobalVar::WirlessMode_G},
    {"WirlessMode_ABGN", "2.4GHz 802.11 a/b/g/n mixed mode", &TGlobalVar::WirlessMode_ABGN},
    {"WirlessMode_N", "2.4GHz 802.11 n only", &TGlobalVar::WirlessMode_N},
    {"WirlessMode_GN", "2.4GHz 802.11 g/n mixed mode", &TGlobalVar::WirlessMode_GN},
    {"WirlessMode_AN", "2.4GHz 802.11 a/n mixed mode", &TGlobalVar::WirlessMode_AN},
    {"WirlessMode_BGN", "2.4GHz 802.11 b/g/n mixed mode", &TGlobalVar::WirlessMode_BGN},
};

TGlobalVar::TGlobalVar()
{
    // Labels hold their English defaults from construction on, so they read as valid text even
    // before LoadSettings.
    ResetLabels();
    TWizardSession::Reset();
}

TGlobalVar::~TGlobalVar() = default;

void TGlobalVar::ResetLabels()
{
    // Each row's member pointer selects the field of this object to set.
    for (const LabelRow& row : LabelTable)
        this->*row.Field = QString::fromLatin1(row.Default);
}

QString TGlobalVar::ReadSetting(const char* section, const char* key, const QString& def) const
{
    // Before LoadSettings creates Ini, every read returns its default.
    if (!Ini)
        return def;
    return Ini->ReadString(QString::fromLatin1(section), QString::fromLatin1(key), def);
}

QString TGlobalVar::MessageText(const char* key, const char* def) const
{
    return ReadSetting("Message", key, QString::fromUtf8(def));
}

bool TGlobalVar::LoadSettings() { return LoadSettings(ProgramFilePath()); }

bool TGlobalVar::LoadSettings(const std::string& program)
{
    ExePath = QString::fromStdString(FileFolder(program));
    // The settings file is the program path with its extension replaced by ".ini".
    Ini = std::make_unique<CThreadIni>(QString::fromStdString(ReplaceExtension(program, ".ini")));

    ShortName = ReadSetting("Product", "ShortName", QStringLiteral("KVA-410BRX"));
    // With no ShortName set, this gives "KVA-410BRX_Mutex".
    MutexName = ShortName + QStringLiteral("_Mutex");
    AppTitle = ReadSetting("Product", "AppTitle", QString::fromStdString(FileBaseName(program)));
    // MsgTitle falls back to AppTitle, which in turn falls back to the program's base name.
    MsgTitle = ReadSetting("Product", "MsgTitle", AppTitle);
    const QString reader = ReadSetting("Product", "AcrobatReader", QString());
    // The reader is taken relative to the program folder, and an empty setting stays empty instead
    // of becoming the bare folder.
    AcrobatReader = reader.isEmpty() ? QString() : ExePath + reader;
    AcrobatReaderTitle = ReadSetting("Product", "AcrobatReaderTitle", QStringLiteral("Adobe Reader 7.0.5 - Setup"));
    // The session is reset again so a reload starts from a clean wizard state.
    TWizardSession::Reset();
    // Any non-zero integer counts as true, and a non-numeric value keeps the default false.
    NonWorking = Ini->ReadBool(QStringLiteral("Setting"), QStringLiteral("NonWorking"), false);

    for (const LabelRow& row : LabelTable)
        this->*row.Field = ReadSetting("String", row.Key, this->*row.Field);
    return true;
}

void TGlobalVar::ResetIpConfig(IpConfig& ip)
{
    ip = IpConfig();
}

// The SSID is read from the settings on each call, not cached.
QString TGlobalVar::DefaultSsid() const { return ReadSetting("Setting", "SSID", QStringLiteral("wireless")); }

void TGlobalVar::ResetWlConfig(WlConfig& wl) { ::ResetWlConfig(wl, DefaultSsid()); }

void TGlobalVar::StartSession(const DeviceRecord& device) { StartWith(device, DefaultSsid()); }

static QString Pick(std::initializer_list<const QString*> texts, int code)
{
    // A negative or too-large code gives an empty string instead of indexing past the list.
    if (code < 0 || code >= int(texts.size()))
        return QString();
    return *texts.begin()[code];
}

QString TGlobalVar::SecurityModeText(int code) const
{
    // For example, code 1 gives the SecurityWEP label, which is "WEP" unless [String] overrides
    // it.
    return Pick({&SecurityNone, &SecurityWEP, &SecurityWPAPSK}, code);
}

QString TGlobalVar::AuthModeText(int code) const
{
    return Pick({&AuthenOpen, &AuthenShared, &AuthenAuto}, code);
}

QString TGlobalVar::WepKeyLenText(int code) const { return Pick({&WEP64, &WEP128}, code); }

QString TGlobalVar::WpaModeText(int code) const { return Pick({&WPA_WPA, &WPA_WPA2, &WPA_WPAAuto}, code); }

QString TGlobalVar::WpaCipherText(int code) const
{
    return Pick({&CipherTKIP, &CipherAES, &CipherAuto}, code);
}

QString TGlobalVar::WirelessModeText(int code) const
{
    // Codes 0 to 9 follow this order; for example, 4 gives the 802.11 g only label.
    return Pick({&WirlessMode_BG, &WirlessMode_B, &WirlessMode_A, &WirlessMode_ABG, &WirlessMode_G,
                 &WirlessMode_ABGN, &WirlessMode_N, &WirlessMode_GN, &WirlessMode_AN, &WirlessMode_BGN},
                code);
}
