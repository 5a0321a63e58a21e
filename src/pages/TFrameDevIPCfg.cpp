#include "TFrameDevIPCfg.h"
#include "AppMessage.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"
#include "TFormUDP.h"
#include "TFrameIPEditRect.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {
struct TRuleMessage {
    const char* Key;
    const char* Default;
};
constexpr TRuleMessage kMessages[] = {
    {"ErIPAddr", "The IP Address entered is invalid."},
    {"ErSubnetMask", "The Subnet Mask entered is invalid."},
    {"ErIPSameAsLocahost", "The IP Address is the same as local host IP."},
    {"ErDefaultGateway", "The Default Gateway entered is invalid."},
};

bool AllBoxesFilled(const TFrameIPEditRect& control)
{
    for (int n = 1; n <= 4; ++n)
        if (control.GetOctetText(n).trimmed().isEmpty())
            return false;
    return true;
}

bool IsUsableHost(uint32_t ip) { return ip != 0 && ip < 0xE0000000u && ((ip >> 24) & 0x7F) != 0x7F; }

// The one bits run without a gap from the top.
bool IsProperMask(uint32_t mask) { return mask != 0 && mask != 0xFFFFFFFFu && mask + (mask & (~mask + 1)) == 0; }

// Empty (0 or all ones for a gateway) shows as an empty control.
QString AddressText(uint32_t value, bool allOnesEmpty = false)
{
    return value == 0 || (allOnesEmpty && value == 0xFFFFFFFFu) ? QString() : IpToText(value);
}

// What the device is told and reads back, for the log.
QString AddressText(const IpConfig& ip)
{
    return QStringLiteral("%1, mask %2, gateway %3")
        .arg(IpToText(ip.LAN_IP), IpToText(ip.LAN_NETMASK), IpToText(ip.LAN_GATEWAY));
}

bool SameIp(const IpConfig& a, const IpConfig& b)
{
    return a.IP_MODE == b.IP_MODE && a.LAN_IP == b.LAN_IP && a.LAN_NETMASK == b.LAN_NETMASK &&
           a.LAN_GATEWAY == b.LAN_GATEWAY && a.LAN_DNS1 == b.LAN_DNS1 && a.LAN_DNS2 == b.LAN_DNS2;
}
}

TFrameDevIPCfg::TFrameDevIPCfg(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxCfg = AddGroupBox("GBoxCfg", QString());
    QWidget* box = GBoxCfg;
    LbCfgInfo = AddLabel(box, "LbCfgInfo", QStringLiteral("Specify IP Address:"), QRect(32, 32, 300, 16));
    LbCfgInfo->setFont(DesignFont(11, true));
    LbIP = AddLabel(box, "LbIP", QStringLiteral("IP Address:"), QRect(72, 55, 110, 16));
    IPEditIP = AddAddress("IPEditIP", {186, 51});
    LbMask = AddLabel(box, "LbMask", QStringLiteral("Subnet:"), QRect(72, 87, 110, 16));
    IPEditMask = AddAddress("IPEditMask", {186, 83});
    connect(IPEditMask, &TFrameIPEditRect::Entered, this, &TFrameDevIPCfg::IPEditMaskEnter);
    LbGateway = AddLabel(box, "LbGateway", QStringLiteral("Gateway:"), QRect(72, 119, 110, 16));
    IPEditGateway = AddAddress("IPEditGateway", {186, 115});
    LbDNS1 = AddLabel(box, "LbDNS1", QStringLiteral("DNS 1:"), QRect(318, 55, 110, 16));
    IPEditDNS1 = AddAddress("IPEditDNS1", {434, 51});
    LbDNS2 = AddLabel(box, "LbDNS2", QStringLiteral("DNS 2:"), QRect(318, 87, 110, 16));
    IPEditDNS2 = AddAddress("IPEditDNS2", {434, 83});
    for (QWidget* hidden : std::initializer_list<QWidget*>{LbDNS1, IPEditDNS1, LbDNS2, IPEditDNS2})
        hidden->hide();
    LbStaticIPInfo = AddInfoLabel(box, "LbStaticIPInfo",
                                  QStringLiteral("Note: Please refer to your computer’s user guide regarding "
                                                 "management of ‘Static IP Address’ information."),
                                  QRect(74, 152, 455, 56));
    RBtnDHCP = AddRadioButton(box, "RBtnDHCP", QStringLiteral("Obtain network settings automatically"),
                              QRect(16, 214, 300, 17), [this] { RBtnDHCPClick(); });
    RBtnStatic = AddRadioButton(box, "RBtnStatic", QStringLiteral("Specify network settings"),
                                QRect(16, 237, 300, 17), [this] { RBtnDHCPClick(); });
    RBtnDHCP->hide();
    RBtnStatic->hide();
    LbClickNext = AddLabel(box, "LbClickNext", QStringLiteral("Click Next to continue"), QRect(333, 236, 200, 16));
    LbClickNext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Configure"), 492, 288);
    connect(BtnNext, &TTrifaceBtn::clicked, this, &TFrameDevIPCfg::BtnNextClick);
}

TFrameIPEditRect* TFrameDevIPCfg::AddAddress(const char* name, const QPoint& at)
{
    auto* control = new TFrameIPEditRect(GBoxCfg);
    control->setObjectName(QString::fromLatin1(name));
    // its boxes' positions are its own, not the page's
    MarkComponentOwner(control);
    control->move(at);
    control->setFont(DesignFont(11));
    return control;
}

void TFrameDevIPCfg::LoadLayout() { LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnNext}); }

bool TFrameDevIPCfg::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // Going back keeps what the user typed.
    if (direction == PAGE_FORWARD) {
        RBtnStatic->setChecked(true);
        const IpConfig& ip = g_Var.NewIp;
        IPEditIP->SetIPText(AddressText(ip.LAN_IP));
        IPEditMask->SetIPText(AddressText(ip.LAN_NETMASK));
        IPEditGateway->SetIPText(AddressText(ip.LAN_GATEWAY, true));
        IPEditDNS1->SetIPText(AddressText(ip.LAN_DNS1));
        IPEditDNS2->SetIPText(AddressText(ip.LAN_DNS2));
        RBtnDHCPClick();
    }
    return TFrameBase::PageEnter(from, direction, param);
}

void TFrameDevIPCfg::RBtnDHCPClick()
{
    const bool fixed = RBtnStatic->isChecked();
    for (TFrameIPEditRect* control : {IPEditIP, IPEditMask, IPEditGateway, IPEditDNS1, IPEditDNS2})
        control->SetEnabled(fixed);
}

QString TFrameDevIPCfg::SuggestedMask(int firstNumber)
{
    if (firstNumber < 128)
        return QStringLiteral("255.0.0.0");
    if (firstNumber < 192)
        return QStringLiteral("255.255.0.0");
    return QStringLiteral("255.255.255.0");
}

void TFrameDevIPCfg::IPEditMaskEnter()
{
    if (IPEditMask->GetIPText().isEmpty() && !IPEditIP->GetIPText().isEmpty())
        IPEditMask->SetIPText(SuggestedMask(TFrameIPEditRect::OctetValue(IPEditIP->GetOctetText(1))));
}

void TFrameDevIPCfg::ApplyLastNumberRule(TFrameIPEditRect& ip)
{
    QString text = ip.GetIPText();
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || text.mid(dot + 1) != QLatin1String("255"))
        return;
    text.back() = QLatin1Char('4');
    ip.SetIPText(text);
}

const char* TFrameDevIPCfg::ValidationError(const TFrameIPEditRect& ip, const TFrameIPEditRect& mask,
                                            const TFrameIPEditRect& gateway, const QString& localIp)
{
    if (!AllBoxesFilled(ip))
        return "ErIPAddr";
    const uint32_t IP = ip.GetIPValue();
    if (!IsUsableHost(IP))
        return "ErIPAddr";
    if (!AllBoxesFilled(mask))
        return "ErSubnetMask";
    const uint32_t MASK = mask.GetIPValue();
    if (!IsProperMask(MASK))
        return "ErSubnetMask";
    const uint32_t host = IP & ~MASK;
    if (host == 0 || host == ~MASK)
        return "ErIPAddr"; // the subnet's network or broadcast address
    if (ip.GetIPText() == localIp)
        return "ErIPSameAsLocahost";
    if (gateway.GetIPText().isEmpty())
        return nullptr;
    if (!AllBoxesFilled(gateway))
        return "ErDefaultGateway";
    const uint32_t GW = gateway.GetIPValue();
    if ((GW & MASK) != (IP & MASK) || (GW & ~MASK) == 0 || (GW | MASK) == 0xFFFFFFFFu)
        return "ErDefaultGateway";
    return nullptr;
}

// The PC's own address on the adapter the chosen device answered on, as it
// was when the device was found: whatever arrives later cannot change it.
static QString PcAddressText()
{
    return g_Var.Device.LocalIp != 0 ? IpToText(g_Var.Device.LocalIp) : QString();
}

bool TFrameDevIPCfg::CheckInput()
{
    ApplyLastNumberRule(*IPEditIP);
    const char* key =
        ValidationError(*IPEditIP, *IPEditMask, *IPEditGateway, PcAddressText());
    if (!key)
        return true;
    for (const TRuleMessage& message : kMessages)
        if (qstrcmp(message.Key, key) == 0)
            AppError(message.Key, message.Default);
    return false;
}

void TFrameDevIPCfg::BtnNextClick()
{
    DebugLog("TFrameDevIPCfg::BtnNextClick()");
    g_Var.NewIp.IP_MODE = RBtnDHCP->isChecked() ? 1 : 0;
    if (!CheckInput())
        return;
    IpConfig& ip = g_Var.NewIp;
    ip.LAN_IP = IPEditIP->GetIPValue();
    ip.LAN_NETMASK = IPEditMask->GetIPValue();
    ip.LAN_GATEWAY = IPEditGateway->GetIPValue();
    ip.LAN_DNS1 = IPEditDNS1->GetIPValue();
    ip.LAN_DNS2 = IPEditDNS2->GetIPValue();
    if (SameIp(ip, g_Var.CurIp)) {
        DebugLog("TFrameDevIPCfg::BtnNextClick() address unchanged, nothing sent");
        PostWizardCmd(WIZ_NEXT);
        return;
    }
    DebugLog("TFrameDevIPCfg::BtnNextClick() sending %s", qUtf8Printable(AddressText(ip)));
    const int result = m_Exchange.Run(*this, IpChangeSteps(Timeouts::IpSettingFromIpPage));
    if (result == 1) {
        const QString shown = AddressText(g_Var.CurIp);
        if (shown == AddressText(ip))
            DebugLog("TFrameDevIPCfg::BtnNextClick() read-back shows the new address");
        else
            DebugLog("TFrameDevIPCfg::BtnNextClick() read-back shows %s", qUtf8Printable(shown));
    }
    FinishChange(result);
}

bool TFrameDevIPCfg::WndProc(TMessageEvent& msg)
{
    if (Progress)
        m_Exchange.OnMessage(msg);
    return TFrameBase::WndProc(msg);
}
