/*
 * The WPA pre-shared key sub-page. Entering forward picks the WPA mode: an access point gets its
 * stored mode, and a client gets the mode that WpaModeFor derives from the surveyed access point's
 * authentication. It also fills the key edit from NewWl and sets the cipher label to match the
 * mode. Next checks the typed key against the stored bytes, then writes the mode, key and cipher
 * into g_Var.NewWl and asks the wizard to advance.
 */
#include "TFrameWlProfPSK.h"
#include "AppMessage.h"
#include "GlobalVar.h"
#include "InputChecks.h"
#include "Layout.h"
#include "NavTables.h"
#include "TextUtil.h"
#include "WirelessChoices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Code of the mixed WPA/WPA2 item, also the fallback wherever no mode is found or selected.
constexpr int WpaOrWpa2 = 2;
}

TFrameWlProfPSK::TFrameWlProfPSK(QWidget* parent)
    : TFrameBoxPage(parent, "GBoxPSK", QStringLiteral("Wireless Security"))
{
    LbWPAMode = AddCaption("LbWPAMode", QStringLiteral("WPA Mode:"), 32, 88);
    CmbWPAMode = AddDropDown("CmbWPAMode", 160, 85, 145);
    LbPassphrase = AddCaption("LbPassphrase", QStringLiteral("Pre-Shared Key:"), 32, 126);
    EdtPassphrase = AddEdit("EdtPassphrase", 160, 123, 313, MaxPassphrase);
    LbCipher = AddCaption("LbCipher", QStringLiteral("Cipher Type:"), 32, 164);
    LbCipherValue = AddLabel(GBox, "LbCipherValue", QString(), QRect(160, 164, 313, 16));
    connect(CmbWPAMode, &QComboBox::activated, this, &TFrameWlProfPSK::CmbWPAModeSelect);
}

void TFrameWlProfPSK::LoadLayout()
{
    CmbWPAMode->clear();
    AddCodeItem(CmbWPAMode, g_Var.WPA_WPA, 0);
    AddCodeItem(CmbWPAMode, g_Var.WPA_WPA2, 1);
    AddCodeItem(CmbWPAMode, g_Var.WPA_WPAAuto, WpaOrWpa2);
    TFrameBoxPage::LoadLayout();
}

bool TFrameWlProfPSK::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD) {
        if (g_Var.DeviceMode == DEVICE_AP) {
            // A stored mode that matches no item falls back to the mixed item.
            if (!SelectComboByCode(CmbWPAMode, g_Var.NewWl.WL_WPA_MODE))
                SelectComboByCode(CmbWPAMode, WpaOrWpa2);
        } else {
            SelectComboByCode(CmbWPAMode, WpaModeFor(g_Var.SelectedAp.Authentication));
        }
        EdtPassphrase->setText(FieldQText(g_Var.NewWl.WL_WPA_PSK));
        // Called directly because QComboBox::activated fires only on a user's choice, so selecting
        // in code would leave the cipher label stale.
        CmbWPAModeSelect();
    }
    return TFrameBoxPage::PageEnter(from, direction, param);
}

void TFrameWlProfPSK::PageShown(TFrameBase* from, int direction, LPARAM param)
{
    FocusEdit(EdtPassphrase);
    TFrameBoxPage::PageShown(from, direction, param);
}

void TFrameWlProfPSK::CmbWPAModeSelect()
{
    // Code 0 shows TKIP, code 1 shows AES, and any other code, including the fallback, shows auto.
    switch (SelectedCode(CmbWPAMode, WpaOrWpa2)) {
    case 0:
        LbCipherValue->setText(g_Var.CipherTKIP);
        break;
    case 1:
        LbCipherValue->setText(g_Var.CipherAES);
        break;
    default:
        LbCipherValue->setText(g_Var.CipherAuto);
        break;
    }
}

void TFrameWlProfPSK::BtnNextClick()
{
    const QString passphrase = EdtPassphrase->text();
    const QByteArray stored = FieldBytes(g_Var.NewWl.WL_WPA_PSK);
    // On a refusal the message is shown at the edit and NewWl keeps its old mode, key and cipher.
    if (const MessageRef* refusal = PassphraseRefusal(passphrase, stored)) {
        Refuse(EdtPassphrase, *refusal);
        return;
    }
    WlConfig& wl = g_Var.NewWl;
    wl.WL_WPA_MODE = SelectedCode(CmbWPAMode, WpaOrWpa2);
    CopyQText(wl.WL_WPA_PSK, passphrase, stored);
    // From the label shown, as the user saw it.
    const QString cipher = LbCipherValue->text();
    // The cipher is read back from the label's text. The TKIP text gives 0, the AES text gives 1
    // and anything else gives 2, so mode 1 gives the AES label and then cipher 1.
    wl.WL_WPA_CIPHER = cipher == g_Var.CipherTKIP ? 0 : cipher == g_Var.CipherAES ? 1 : 2;
    PostWizardCmd(WIZ_NEXT);
}
