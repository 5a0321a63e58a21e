/*
 * Builds the setup method page and acts on its choice. Entry shows the current address, mask and
 * gateway from g_Var.CurIp, and the Next caption follows the dynamic/static radio. On Next, the
 * dynamic choice starts the IP stage and goes forward only if ChangeToAutomatic reports success.
 * The static choice starts the stage and goes forward at once. Of the three hidden options, one
 * commits the stage, one selects the advanced stage and one opens the device's web page. WndProc
 * feeds m_Exchange while Progress is set.
 */
#include "TFrameSetupMethod.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "Shell.h"
#include "TFormUDP.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {
// Returns the label it was given so the call can wrap AddLabel directly.
QLabel* BoldLabel(QLabel* label)
{
    label->setFont(DesignFont(11, true));
    return label;
}

// An address line of the page: 0 and all ones mean no gateway.
QString GatewayText(uint32_t gateway)
{
    return gateway == 0 || gateway == 0xFFFFFFFFu ? QString() : IpToText(gateway);
}
}

TFrameSetupMethod::TFrameSetupMethod(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxSetupMethod = AddGroupBox("GBoxSetupMethod", QString());
    // A plain QWidget alias for the group box, used as the parent of every control below.
    QWidget* box = GBoxSetupMethod;
    LbCurrentIP = AddLabel(box, "LbCurrentIP", QStringLiteral("Current Network Information:"), QRect(32, 16, 300, 16));
    LbIP = BoldLabel(AddLabel(box, "LbIP", QStringLiteral("IP Address:"), QRect(71, 35, 110, 16)));
    LbMask = BoldLabel(AddLabel(box, "LbMask", QStringLiteral("Subnet:"), QRect(71, 54, 110, 16)));
    LbGateway = BoldLabel(AddLabel(box, "LbGateway", QStringLiteral("Gateway:"), QRect(71, 73, 110, 16)));
    LblIP = AddValueLabel(box, "LblIP", QRect(183, 35, 200, 16));
    LblMask = AddValueLabel(box, "LblMask", QRect(183, 54, 200, 16));
    LblGateway = AddValueLabel(box, "LblGateway", QRect(183, 73, 200, 16));

    RBtnSetIPDHCP = AddRadioButton(box, "RBtnSetIPDHCP", QStringLiteral("‘Dynamic IP Address’ Configuration"),
                                   QRect(32, 96, 400, 17), [this] { RBtnSetIPDHCPClick(); });
    LbDHCPInfo = AddInfoLabel(box, "LbDHCPInfo",
                              QStringLiteral("With this setting the 300Mbps Wireless Airlume-LinkerTM will attain "
                                             "an IP address automatically. This setting is recommend for most "
                                             "users."),
                              QRect(48, 115, 486, 34));
    RBtnSetIP = AddRadioButton(box, "RBtnSetIP", QStringLiteral("‘Static IP Address’ Configuration"),
                               QRect(32, 155, 400, 17), [this] { RBtnSetIPClick(); });
    LbSetIPInfo = AddInfoLabel(box, "LbSetIPInfo",
                               QStringLiteral("With this setting the 300Mbps Wireless Airlume-LinkerTM will "
                                              "maintain a specific IP Address that does not change. An additional "
                                              "step of inputting the specific IP Address is required. This "
                                              "feature is recommended for advanced users only. "),
                               QRect(48, 174, 486, 48));
    RBtnSetWireless = AddRadioButton(box, "RBtnSetWireless", QStringLiteral("Wireless Configuration"),
                                     QRect(410, 35, 130, 17));
    RBtnWebUI = AddRadioButton(box, "RBtnWebUI", QStringLiteral("Go to web UI"), QRect(410, 58, 130, 17));
    RBtnSetAdvance = AddRadioButton(box, "RBtnSetAdvance", QStringLiteral("Advanced setting"), QRect(410, 81, 130, 17));
    // The three extra options are hidden at construction, but BtnNextClick still handles each of
    // them if it is checked.
    for (QRadioButton* hidden : {RBtnSetWireless, RBtnWebUI, RBtnSetAdvance})
        hidden->hide();
    LbClickNext = AddLabel(box, "LbClickNext", QStringLiteral("Click Next to continue"), QRect(333, 236, 200, 16));
    LbClickNext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Next"), 492, 288);
    connect(BtnNext, &TTrifaceBtn::clicked, this, &TFrameSetupMethod::BtnNextClick);
}

void TFrameSetupMethod::LoadLayout() { LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnNext}); }

bool TFrameSetupMethod::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // The address lines are refreshed on every entry, in both directions, from what was last read
    // into g_Var.CurIp.
    LblIP->setText(IpToText(g_Var.CurIp.LAN_IP));
    LblMask->setText(IpToText(g_Var.CurIp.LAN_NETMASK));
    LblGateway->setText(GatewayText(g_Var.CurIp.LAN_GATEWAY));
    // Forward entry resets to the dynamic choice; coming back keeps the previous radio.
    if (direction == PAGE_FORWARD)
        RBtnSetIPDHCP->setChecked(true);
    // The caption follows the radio now checked. For example, returning with static checked shows
    // the BtnNext_STATIC caption.
    SetNextCaption(RBtnSetIPDHCP->isChecked());
    return TFrameBase::PageEnter(from, direction, param);
}

void TFrameSetupMethod::SetNextCaption(bool dynamic)
{
    // Both captions come from the settings section named after this page, with "Configure" and
    // "Next" as the fallbacks.
    BtnNext->setText(dynamic ? g_Var.ReadSetting("TFrameSetupMethod", "BtnNext_DHCP", QStringLiteral("Configure"))
                             : g_Var.ReadSetting("TFrameSetupMethod", "BtnNext_STATIC", QStringLiteral("Next")));
}

bool TFrameSetupMethod::StaticIpChosen() const { return RBtnSetIP->isChecked(); }

void TFrameSetupMethod::RBtnSetIPDHCPClick() { SetNextCaption(true); }

void TFrameSetupMethod::RBtnSetIPClick() { SetNextCaption(false); }

void TFrameSetupMethod::BtnNextClick()
{
    DebugLog("TFrameSetupMethod::BtnNextClick()");
    if (RBtnSetIPDHCP->isChecked()) {
        // The IP stage is started before the change is sent.
        g_Var.StartIpStage();
        // A failed or refused change leaves the wizard on this page.
        if (ChangeToAutomatic())
            PostWizardCmd(WIZ_NEXT);
    } else if (RBtnSetIP->isChecked()) {
        g_Var.StartIpStage();
        PostWizardCmd(WIZ_NEXT);
    } else if (RBtnSetWireless->isChecked()) {
        // The wireless-only option commits the IP stage without any address change.
        g_Var.CommitIpStage();
        PostWizardCmd(WIZ_NEXT);
    } else if (RBtnSetAdvance->isChecked()) {
        g_Var.ConfigStage = TConfigStage::Advanced;
        PostWizardCmd(WIZ_NEXT);
    } else if (RBtnWebUI->isChecked()) {
        // the address the device reported, not the one it answered the search from
        ShellOpen(QStringLiteral("http://") + IpToText(g_Var.CurIp.LAN_IP) + QStringLiteral("/"));
    }
}

bool TFrameSetupMethod::ChangeToAutomatic()
{
    // A non-zero IP_MODE in g_Var.NewIp means automatic is already requested, so nothing is sent
    // and the wizard may go on.
    if (g_Var.NewIp.IP_MODE != 0) {
        DebugLog("TFrameSetupMethod::BtnNextClick() address already automatic, nothing sent");
        return true;
    }
    DebugLog("TFrameSetupMethod::BtnNextClick() switching the device to an automatic address");
    // Setting 1 asks for an automatic address in the change sent by the steps below.
    g_Var.NewIp.IP_MODE = 1;
    // Run returns 1 on success; other values are handed to FinishChange.
    const int result = m_Exchange.Run(*this, IpChangeSteps(Timeouts::IpSettingFromMethodPage));
    // The read-back IP_MODE is only logged. Success rests on the exchange result alone.
    if (result == 1) {
        DebugLog("TFrameSetupMethod::BtnNextClick() read-back shows %s", g_Var.CurIp.IP_MODE ? "an automatic address"
                                                                                        : "a static address still");
        return true;
    }
    // On any other result, FinishChange handles the outcome and the page stays where it is.
    FinishChange(result);
    return false;
}

bool TFrameSetupMethod::WndProc(TMessageEvent& msg)
{
    // Outside a running exchange, messages go straight to the base handler.
    if (Progress)
        m_Exchange.OnMessage(msg);
    return TFrameBase::WndProc(msg);
}
