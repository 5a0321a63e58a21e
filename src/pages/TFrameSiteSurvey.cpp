/*
 * Builds the site survey page on TSurveyFrameBase, which supplies the list, the search panel and
 * Refresh. This page places those widgets, supplies scan results from FormUDP and controls which
 * buttons are enabled. Entering clears g_Var.SelectedAp and the list, then starts a scan. Each of
 * the three ways on sets g_Var.SetupMethod and posts WIZ_NEXT. Connect needs a selected row, WPS
 * takes one if present, and in test mode a fixed test entry is used instead.
 */
#include "TFrameSiteSurvey.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "TFormUDP.h"
#include "TImage.h"
#include "TPaintPanel.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"

#include <QGroupBox>

TFrameSiteSurvey::TFrameSiteSurvey(QWidget* parent)
    : TSurveyFrameBase(parent, TAuthTexts::Full, Timeouts::SiteSurvey)
{
    ImgBG = AddBackground();
    // The background is added after the base class's widgets, so it is lowered beneath them.
    ImgBG->lower();
    GroupBox1->setTitle(QStringLiteral("Site Survey"));
    SurveyList->setGeometry(16, 24, 521, 199);
    PlSearch->setGeometry(210, 100, 185, 22);
    BtnRefresh->move(476, 245);
    connect(BtnRefresh, &TTrifaceBtn::clicked, this, &TFrameSiteSurvey::BtnRefreshClick);
    connect(SurveyList, &QTreeWidget::itemSelectionChanged, this, &TFrameSiteSurvey::SurveyListSelectItem);

    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 219, 288, WIZ_BACK);
    BtnManual = AddButton(this, "BtnManual", QStringLiteral("Manual"), 310, 288);
    BtnWPS = AddButton(this, "BtnWPS", QStringLiteral("WPS"), 401, 288);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Connect"), 492, 288);
    connect(BtnManual, &TTrifaceBtn::clicked, this, &TFrameSiteSurvey::BtnManualClick);
    connect(BtnWPS, &TTrifaceBtn::clicked, this, &TFrameSiteSurvey::BtnWPSClick);
    connect(BtnNext, &TTrifaceBtn::clicked, this, &TFrameSiteSurvey::BtnNextClick);
    // These two base-class widgets are raised above the buttons added after them.
    BtnRefresh->raise();
    PlSearch->raise();
}

void TFrameSiteSurvey::LoadLayout() { LoadSkinnedLayout(ImgBG, {BtnRefresh, BtnExit, BtnBack, BtnManual, BtnWPS, BtnNext}); }

SurveyEntry TFrameSiteSurvey::TestEntry()
{
    SurveyEntry entry;
    // The test entry has signal 80, channel 1, a station icon of 1 and WPS support.
    CopyText(entry.Ssid, "NonWorkingTestMode");
    // Copies the six characters of the literal, without its terminating zero, into the BSSID.
    std::copy_n("123456", 6, entry.Bssid);
    entry.Signal = 80;
    entry.Channel = 1;
    entry.StationIcon = 1;
    entry.WpsCapable = true;
    return entry;
}

bool TFrameSiteSurvey::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // Clears any earlier choice so a stale access point is not carried onto the next pages.
    g_Var.SelectedAp = SurveyEntry();
    SurveyList->Clear();
    BtnRefreshClick();
    return TFrameBase::PageEnter(from, direction, param);
}

void TFrameSiteSurvey::BtnRefreshClick()
{
    // The selection is cleared before the buttons are disabled. Clearing fires
    // itemSelectionChanged, which enables Connect, and the next line turns it off again.
    SurveyList->clearSelection();
    BtnNext->setEnabled(false);
    BtnWPS->setEnabled(false);
    // Connect and WPS stay disabled until ScanEnded or a row selection enables them.
    StartScan();
}

void TFrameSiteSurvey::TakeSurvey(QList<SurveyEntry>& entries) const
{
    // Without FormUDP the list passed in is left unchanged.
    if (FormUDP)
        entries = QList<SurveyEntry>(FormUDP->Survey().begin(), FormUDP->Survey().end());
}

void TFrameSiteSurvey::ScanEnded()
{
    // WPS is usable once a scan ends, with or without a selection. Connect also needs a selected
    // row, except in test mode.
    BtnWPS->setEnabled(true);
    if (g_Var.NonWorking)
        BtnNext->setEnabled(true);
}

// Any selection change enables Connect.
void TFrameSiteSurvey::SurveyListSelectItem() { BtnNext->setEnabled(true); }

bool TFrameSiteSurvey::TakeSelection()
{
    // A null pointer means no row is selected.
    const SurveyEntry* entry = SurveyList->SelectedEntry();
    if (!entry)
        return false;
    g_Var.SelectedAp = *entry;
    DebugLog("TFrameSiteSurvey::TakeSelection() %s %s encryption=%d authentication=%d WPS=%d",
             entry->Ssid, qUtf8Printable(MacToText(entry->Bssid)), int(entry->Encryption),
             int(entry->Authentication), int(entry->WpsCapable));
    return true;
}

void TFrameSiteSurvey::BtnNextClick()
{
    DebugLog("TFrameSiteSurvey::BtnNextClick()");
    // The method is set before the selection is checked, so it stays Manual even when no row is
    // selected and the click does nothing else.
    g_Var.SetupMethod = TSetupMethod::Manual;
    // Test mode ignores the list and uses the fixed entry.
    if (g_Var.NonWorking)
        g_Var.SelectedAp = TestEntry();
    else if (!TakeSelection())
        return;
    PostWizardCmd(WIZ_NEXT);
}

void TFrameSiteSurvey::BtnWPSClick()
{
    DebugLog("TFrameSiteSurvey::BtnWPSClick()");
    g_Var.SetupMethod = TSetupMethod::Wps;
    if (g_Var.NonWorking)
        g_Var.SelectedAp = TestEntry();
    else
        TakeSelection(); // without one, WPS goes on with no access point chosen
    PostWizardCmd(WIZ_NEXT);
}

void TFrameSiteSurvey::BtnManualClick()
{
    DebugLog("TFrameSiteSurvey::BtnManualClick()");
    // Manual leaves g_Var.SelectedAp as it was cleared on entry, with no access point chosen.
    g_Var.SetupMethod = TSetupMethod::ManualWithAddress;
    PostWizardCmd(WIZ_NEXT);
}
