/*
 * The security mode sub-page, with codes 0 for none, 1 for WEP and 2 for WPA-PSK. Next stores the
 * chosen code in NewWl.WL_SECURITY_MODE, and TFrameWlProfile reads it to choose the WEP page, the
 * PSK page or the confirmation page.
 */
#include "TFrameWlProfSecurity.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"
#include "WirelessChoices.h"

#include <QComboBox>
#include <cstring>

TFrameWlProfSecurity::TFrameWlProfSecurity(QWidget* parent)
    : TFrameBoxPage(parent, "GBoxSecurity", QStringLiteral("Wireless Security"))
{
    LbSecurity = AddCaption("LbSecurity", QStringLiteral("Security Mode:"), 32, 88, 122);
    CmbSecurity = AddDropDown("CmbSecurity", 160, 85, 161);
}

void TFrameWlProfSecurity::LoadLayout()
{
    CmbSecurity->clear();
    AddCodeItem(CmbSecurity, g_Var.SecurityNone, 0);
    AddCodeItem(CmbSecurity, g_Var.SecurityWEP, 1);
    AddCodeItem(CmbSecurity, g_Var.SecurityWPAPSK, 2);
    TFrameBoxPage::LoadLayout();
}

bool TFrameWlProfSecurity::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD)
        SelectComboByCode(CmbSecurity, g_Var.DeviceMode == DEVICE_AP ? 0 : SecurityFor(g_Var.SelectedAp));
    return TFrameBoxPage::PageEnter(from, direction, param);
}

void TFrameWlProfSecurity::BtnNextClick()
{
    WlConfig& wl = g_Var.NewWl;
    wl.WL_SECURITY_MODE = SelectedCode(CmbSecurity, 0);
    // With no security every key field gets a fixed value: authentication 0, key length 0, key
    // index 1, both keys zeroed, and WPA mode and cipher 2, the mixed and auto codes of the PSK
    // page. No earlier key stays in NewWl.
    if (wl.WL_SECURITY_MODE == 0) {
        wl.WL_AUTH_MODE = 0;
        wl.WL_WEPKEY_LEN = 0;
        wl.WL_WEPKEY_INDEX = 1;
        std::memset(wl.WL_WEPKEY, 0, sizeof wl.WL_WEPKEY);
        wl.WL_WPA_MODE = 2;
        wl.WL_WPA_CIPHER = 2;
        std::memset(wl.WL_WPA_PSK, 0, sizeof wl.WL_WPA_PSK);
    }
    PostWizardCmd(WIZ_NEXT);
}
