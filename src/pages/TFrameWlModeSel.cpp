/*
 * Builds and drives the wireless-mode page: two radio buttons, each with a text and a picture, a
 * note, and Exit, Back and Next. A forward entry asks the device for its mode. When a
 * WAIT_GET_CONFIG reply arrives outside the progress dialog, it goes into g_Var and the buttons
 * are reset from it. Next either moves on, when the checked button matches g_Var.DeviceMode, or
 * runs a set-mode exchange through m_Exchange, whose messages WndProc routes while Progress is
 * set.
 */
#include "TFrameWlModeSel.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "TFormUDP.h"
#include "TImage.h"
#include "TTrifaceBtn.h"
#include "Timeouts.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {
// The resource path comes from the object name, so "Image1" loads :/skin/WlModeSel_Image1.png.
TImage* AddPicture(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* image = new TImage(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(geometry);
    image->SetPicture(QPixmap(QStringLiteral(":/skin/WlModeSel_%1.png").arg(QLatin1String(name))));
    return image;
}
}

TFrameWlModeSel::TFrameWlModeSel(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxWlModeSel = AddGroupBox("GBoxWlModeSel", QStringLiteral("Wireless Modes"));
    RBtnAPMode = AddRadioButton(GBoxWlModeSel, "RBtnAPMode", QStringLiteral("Access Point"), QRect(24, 24, 200, 17));
    RBtnAPMode->setFont(DesignFont(12, true));
    LbAPModeInfo = AddInfoLabel(GBoxWlModeSel, "LbAPModeInfo",
                                QStringLiteral("Select this option to use the KVA-410BRX in to an Access Point. "
                                               "This will allow you to add or upgrade you wireless connection to "
                                               "wireless N and share wireless access with others."),
                                QRect(42, 44, 330, 56));
    Image1 = AddPicture(GBoxWlModeSel, "Image1", QRect(386, 22, 150, 84));

    RBtnWirelessBridge =
        AddRadioButton(GBoxWlModeSel, "RBtnWirelessBridge", QStringLiteral("AP Client"), QRect(24, 118, 200, 17));
    RBtnWirelessBridge->setFont(DesignFont(12, true));
    LbWirelessBridgeInfo = AddInfoLabel(GBoxWlModeSel, "LbWirelessBridgeInfo",
                                        QStringLiteral("Select option to allow the KVA-410BRX to work as a "
                                                       "wireless network adapter. Use this mode to add wireless "
                                                       "connectivity to you gaming console or Ethernet enable "
                                                       "device."),
                                        QRect(42, 138, 330, 56));
    Image2 = AddPicture(GBoxWlModeSel, "Image2", QRect(386, 116, 150, 84));

    Label1 = AddInfoLabel(GBoxWlModeSel, "Label1",
                          QStringLiteral("Note: Additional AP Modes (Bridge and WDS) can be configured using the "
                                         "Web Browser, please consult the User’s Guide for more information."),
                          QRect(24, 208, 505, 32));
    Label1->setFont(DesignFont(11, true));

    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Next"), 492, 288);
    connect(BtnBack, &TTrifaceBtn::clicked, this, &TFrameWlModeSel::BtnBackClick);
    connect(BtnNext, &TTrifaceBtn::clicked, this, &TFrameWlModeSel::BtnNextClick);
}

void TFrameWlModeSel::LoadLayout()
{
    SetPageBackground(ImgBG);
    SetButtonFaces({BtnExit, BtnBack, BtnNext});
    // LoadLayout sets the global mode as well as the button: both start as DEVICE_AP until a
    // configuration reply says otherwise.
    g_Var.DeviceMode = DEVICE_AP;
    RBtnAPMode->setChecked(true);
    TFrameBase::LoadLayout();
}

// The request goes out only on a forward entry with a UDP form. Its answer is handled in WndProc,
// so the page can first appear showing the older mode.
bool TFrameWlModeSel::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // the radio buttons then show the device's real mode
    if (direction == PAGE_FORWARD && FormUDP)
        FormUDP->SendGetMode(Timeouts::WaitMs(Timeouts::GetMode));
    return TFrameBase::PageEnter(from, direction, param);
}

void TFrameWlModeSel::PageShown(TFrameBase* from, int direction, LPARAM param)
{
    // Shows the mode already in g_Var; a later reply to the entry's request corrects the buttons
    // through WndProc.
    ShowMode();
    TFrameBase::PageShown(from, direction, param);
}

void TFrameWlModeSel::ShowMode()
{
    // Any other mode value leaves both buttons as they were and is only logged.
    if (g_Var.DeviceMode == DEVICE_AP) {
        RBtnAPMode->setChecked(true);
        DebugLog("g_Var.DeviceMode DEVICE_AP");
    } else if (g_Var.DeviceMode == DEVICE_WBRIDGE) {
        RBtnWirelessBridge->setChecked(true);
        DebugLog("g_Var.DeviceMode DEVICE_WBRIDGE");
    } else {
        DebugLog("g_Var.DeviceMode != DEVICE_AP, DEVICE_WBRIDGE");
    }
}

void TFrameWlModeSel::BtnBackClick()
{
    // The wizard command is posted right after the logout is sent, without waiting here for the
    // device's answer.
    if (FormUDP)
        FormUDP->SendLogout(Timeouts::WaitMs(Timeouts::Logout));
    PostWizardCmd(WIZ_BACK);
}

void TFrameWlModeSel::BtnNextClick()
{
    DebugLog("TFrameWlModeSel::BtnNextClick()");
    // Zero means no change, because chosen is set only when the checked button differs from
    // g_Var.DeviceMode. For example, AP checked while the mode is already DEVICE_AP leaves it 0,
    // so Next just moves on and sends nothing.
    int32_t chosen = 0;
    if (RBtnAPMode->isChecked() && g_Var.DeviceMode != DEVICE_AP)
        chosen = DEVICE_AP;
    else if (RBtnWirelessBridge->isChecked() && g_Var.DeviceMode != DEVICE_WBRIDGE)
        chosen = DEVICE_WBRIDGE;
    if (!chosen) {
        DebugLog("TFrameWlModeSel::BtnNextClick() mode unchanged, nothing sent");
        PostWizardCmd(WIZ_NEXT);
        return;
    }
    DebugLog("TFrameWlModeSel::BtnNextClick() switching the device to %s",
             chosen == DEVICE_AP ? "DEVICE_AP" : "DEVICE_WBRIDGE");
    // Kept when the change fails: the buttons and the mode then agree.
    g_Var.DeviceMode = m_NewMode = chosen;
    // Send reads m_NewMode rather than g_Var.DeviceMode, so every send in this run, including one
    // repeated after a new login, carries the mode the user picked.
    const int result = m_Exchange.Run(*this, {
        .Wait = WAIT_SET_MODE,
        .Send = [this] { FormUDP->SendSetMode(m_NewMode, Timeouts::WaitMs(Timeouts::SetMode)); },
        .RefusedOnZero = true,
        .ResendAfterRelogin = true,
        .ReadBack = true,
        .SettleAfterRead = Timeouts::SettleAfterChange, // the device restarts in its new mode
    });
    // Only a result of 1 refreshes the buttons from g_Var; FinishChange gets every result,
    // successful or not.
    if (result == 1)
        ShowMode(); // what the device reported
    FinishChange(result);
}

bool TFrameWlModeSel::WndProc(TMessageEvent& msg)
{
    // While the progress dialog is up, messages go to the exchange instead, so a late
    // configuration reply cannot reset the buttons during a change. Either way, the base WndProc
    // still sees the message.
    if (Progress) {
        m_Exchange.OnMessage(msg);
    } else if (msg.Msg == UM_UDP_REPLY && msg.WParam == WAIT_GET_CONFIG && FormUDP) {
        g_Var.TakeDeviceConfig(FormUDP->Config());
        ShowMode(); // the answer to the mode request of the entry
    }
    return TFrameBase::WndProc(msg);
}
