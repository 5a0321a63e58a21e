/*
 * The wireless mode sub-page, with codes 9 for b/g/n, 0 for b/g and 6 for n. Each forward entry
 * resets the choice to b/g/n, whatever was picked before. Next stores the selected code in
 * NewWl.WL_MODE.
 */
#include "TFrameWlProfWlMode.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"

#include <QComboBox>

namespace {
// Code of the b/g/n item, the default on entry and the fallback when nothing is selected.
constexpr int ModeBGN = 9;
}

TFrameWlProfWlMode::TFrameWlProfWlMode(QWidget* parent)
    : TFrameBoxPage(parent, "GBoxWirelessMode", QStringLiteral("Wireless Mode"))
{
    LbMode = AddCaption("LbMode", QStringLiteral("Wireless Mode:"), 34, 88);
    CmbMode = AddDropDown("CmbMode", 160, 85, 193);
}

void TFrameWlProfWlMode::LoadLayout()
{
    CmbMode->clear();
    AddCodeItem(CmbMode, g_Var.WirlessMode_BGN, ModeBGN);
    AddCodeItem(CmbMode, g_Var.WirlessMode_BG, 0);
    AddCodeItem(CmbMode, g_Var.WirlessMode_N, 6);
    TFrameBoxPage::LoadLayout();
}

bool TFrameWlProfWlMode::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD)
        SelectComboByCode(CmbMode, ModeBGN);
    return TFrameBoxPage::PageEnter(from, direction, param);
}

void TFrameWlProfWlMode::BtnNextClick()
{
    g_Var.NewWl.WL_MODE = SelectedCode(CmbMode, ModeBGN);
    PostWizardCmd(WIZ_NEXT);
}
