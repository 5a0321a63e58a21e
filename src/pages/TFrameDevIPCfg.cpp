/*
 * Builds the IP page and runs its send to the device. On forward entry the address controls are
 * filled from g_Var.NewIp. Next checks the typed address, mask and gateway against the PC address
 * recorded at discovery, then stores all five values in g_Var.NewIp. Unless they equal
 * g_Var.CurIp, it runs the IP-change steps through m_Exchange, which sees window messages only
 * while Progress is set, and hands the result to FinishChange. The DNS controls and mode radio
 * buttons exist but stay hidden.
 */
#include "TFrameDevIPCfg.h"
#include "AppMessage.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "InputChecks.h"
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
// Empty (0 or all ones for a gateway) shows as an empty control.
QString AddressText(uint32_t value, bool allOnesEmpty = false)
{
    // Zero always gives empty text. With allOnesEmpty, 0xFFFFFFFF does too, so an all-ones gateway
    // shows a blank box while an all-ones address would still be shown.
    return value == 0 || (allOnesEmpty && value == 0xFFFFFFFFu) ? QString() : IpToText(value);
}

// What the device is told and reads back, for the log.
QString AddressText(const IpConfig& ip)
{
    return QStringLiteral("%1, mask %2, gateway %3")
        .arg(IpToText(ip.LAN_IP), IpToText(ip.LAN_NETMASK), IpToText(ip.LAN_GATEWAY));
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
    // The DNS rows stay hidden, but their values are still loaded on entry and stored on Next.
    for (QWidget* hidden : std::initializer_list<QWidget*>{LbDNS1, IPEditDNS1, LbDNS2, IPEditDNS2})
        hidden->hide();
    LbStaticIPInfo = AddInfoLabel(box, "LbStaticIPInfo",
                                  QStringLiteral("Note: Please refer to your computer’s user guide regarding "
                                                 "management of ‘Static IP Address’ information."),
                                  QRect(74, 152, 455, 56));
    // Both radios run RBtnDHCPClick, which enables the address controls only while Static is
    // checked.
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
        // Static is checked before RBtnDHCPClick runs below, so every forward entry ends with the
        // address controls enabled.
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
    // A mask is filled in only when the mask box is empty and an IP is typed, so a mask the user
    // entered is never overwritten. The value comes from the IP's octet at index 1.
    if (IPEditMask->GetIPText().isEmpty() && !IPEditIP->GetIPText().isEmpty())
        IPEditMask->SetIPText(SuggestedMask(OctetValue(IPEditIP->GetOctetText(1))));
}

// The PC's own address on the adapter the chosen device answered on, as it
// was when the device was found: whatever arrives later cannot change it.
static QString PcAddressText()
{
    // When no local address was recorded (zero), the rule check receives an empty string.
    return g_Var.Device.LocalIp != 0 ? IpToText(g_Var.Device.LocalIp) : QString();
}

bool TFrameDevIPCfg::CheckInput()
{
    const QString typed = IPEditIP->GetIPText();
    // When the last-number rule changes the typed IP, the corrected text goes back into the box
    // before the rules run, so the user sees what was checked.
    if (const QString ruled = WithLastNumberRule(typed); ruled != typed)
        IPEditIP->SetIPText(ruled);
    const MessageRef* refusal =
        AddressRefusal(IPEditIP->GetBoxes(), IPEditMask->GetBoxes(), IPEditGateway->GetBoxes(), PcAddressText());
    // A null refusal means every rule passed.
    if (!refusal)
        return true;
    AppError(refusal->Key, refusal->Default);
    return false;
}

void TFrameDevIPCfg::BtnNextClick()
{
    DebugLog("TFrameDevIPCfg::BtnNextClick()");
    // The mode is written before validation, so it stays set even when the check below refuses and
    // no address is stored.
    g_Var.NewIp.IP_MODE = RBtnDHCP->isChecked() ? 1 : 0;
    if (!CheckInput())
        return;
    IpConfig& ip = g_Var.NewIp;
    // The values are stored only after the check passed.
    ip.LAN_IP = IPEditIP->GetIPValue();
    ip.LAN_NETMASK = IPEditMask->GetIPValue();
    ip.LAN_GATEWAY = IPEditGateway->GetIPValue();
    ip.LAN_DNS1 = IPEditDNS1->GetIPValue();
    ip.LAN_DNS2 = IPEditDNS2->GetIPValue();
    // The whole config, including mode and DNS, is compared with what the device reported. When
    // nothing differs, the page moves on without any device traffic.
    if (ip == g_Var.CurIp) {
        DebugLog("TFrameDevIPCfg::BtnNextClick() address unchanged, nothing sent");
        PostWizardCmd(WIZ_NEXT);
        return;
    }
    DebugLog("TFrameDevIPCfg::BtnNextClick() sending %s", qUtf8Printable(AddressText(ip)));
    const int result = m_Exchange.Run(*this, IpChangeSteps(Timeouts::IpSettingFromIpPage));
    // The read-back is compared only when the exchange returned 1. The comparison uses the same
    // text form as the send log, and a mismatch is only logged: FinishChange still gets the same
    // result.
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
    // The exchange sees messages only while a change is in progress. The base class handles every
    // message in either case.
    if (Progress)
        m_Exchange.OnMessage(msg);
    return TFrameBase::WndProc(msg);
}
