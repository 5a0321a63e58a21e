/*
 * Discovers devices and lets the user pick one. Refresh clears the list, asks FormUDP to broadcast
 * a discovery and starts a single-shot timer. When the timer fires, or earlier when UM_UDP_TIMEOUT
 * arrives while it is still running, TimerSearchTimer copies the engine's device records into list
 * items in one insertion. Configure passes the selected item's own record copy to
 * g_Var.StartSession, then moves the wizard forward. In test mode Configure is enabled once a
 * search ends, whatever is selected.
 */
#include "TFrameDevList.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "ReportListStyle.h"
#include "Dialogs.h"
#include "TFormUDP.h"
#include "TPaintPanel.h"
#include "TSortListView.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>

namespace {
// A list item owns the record of the device it shows.
class TDevListItem : public QTreeWidgetItem {
public:
    // The item shows the name and MAC text and keeps its own copy of the record, so it stays valid
    // whatever the engine's list does later.
    explicit TDevListItem(const DeviceRecord& record)
        : QTreeWidgetItem(QStringList{FieldQText(record.DevName), MacToText(record.DeviceMac)}), Record(record)
    {
    }
    DeviceRecord Record;
};
}

TFrameDevList::TFrameDevList(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxDevList = AddGroupBox("GBoxDevList", QString());
    LbDevListInfo = AddLabel(GBoxDevList, "LbDevListInfo", QStringLiteral("Search for device on the network"),
                             QRect(32, 24, 489, 16));

    LvDevList = new TSortListView(GBoxDevList);
    LvDevList->setObjectName(QStringLiteral("LvDevList"));
    LvDevList->setGeometry(32, 47, 489, 162);
    LvDevList->setFont(DesignFont(13));
    ApplyReportStyle(LvDevList);
    LvDevList->setColumnCount(2);
    LvDevList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("MAC Address")});
    LvDevList->header()->resizeSection(0, 300);
    LvDevList->header()->resizeSection(1, 168);
    connect(LvDevList, &QTreeWidget::itemSelectionChanged, this, &TFrameDevList::LvDevListSelectItem);

    BtnRefresh = AddButton(GBoxDevList, "BtnRefresh", QStringLiteral("Refresh"), 436, 215);
    connect(BtnRefresh, &TTrifaceBtn::clicked, this, &TFrameDevList::BtnRefreshClick);

    // Over the list while a search runs.
    PlSearch = new TPaintPanel(GBoxDevList);
    PlSearch->setObjectName(QStringLiteral("PlSearch"));
    PlSearch->setGeometry(184, 109, 185, 26);
    PlSearch->SetCaption(QStringLiteral("Searching..."));
    PlSearch->setAutoFillBackground(true);
    PlSearch->setPalette(QPalette(Qt::white));
    PlSearch->setFrameShape(QFrame::NoFrame);
    PlSearch->raise();
    PlSearch->hide();

    // In the list's place when a search found nothing: what people get stuck on.
    LbNoDevice = AddInfoLabel(GBoxDevList, "LbNoDevice", QString(), QRect(48, 82, 457, 96));
    LbNoDevice->setAlignment(Qt::AlignCenter);
    LbNoDevice->hide();

    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnCfg = AddButton(this, "BtnCfg", QStringLiteral("Configure"), 492, 288);
    connect(BtnCfg, &TTrifaceBtn::clicked, this, &TFrameDevList::BtnCfgClick);
    SetDefaultButton(BtnCfg);

    TimerSearch = new QTimer(this);
    TimerSearch->setObjectName(QStringLiteral("TimerSearch"));
    TimerSearch->setSingleShot(true);
    connect(TimerSearch, &QTimer::timeout, this, &TFrameDevList::TimerSearchTimer);
}

const DeviceRecord* TFrameDevList::ItemRecord(const QTreeWidgetItem* item)
{
    // The dynamic_cast makes any item of another type yield null instead of a bad pointer.
    const auto* devItem = dynamic_cast<const TDevListItem*>(item);
    return devItem ? &devItem->Record : nullptr;
}

void TFrameDevList::LoadLayout()
{
    SetPageBackground(ImgBG);
    SetButtonFaces({BtnRefresh, BtnExit, BtnBack, BtnCfg});
    // A layout reload stops any running search and empties the list, so no stale timer can fill it
    // afterwards.
    TimerSearch->stop();
    PlSearch->hide();
    ClearList();
    TFrameBase::LoadLayout();
}

void TFrameDevList::ReleasePage() { ClearList(); }

bool TFrameDevList::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // Every forward arrival searches again; coming back keeps the list.
    if (direction == PAGE_FORWARD)
        BtnRefreshClick();
    return TFrameBase::PageEnter(from, direction, param);
}

QString TFrameDevList::NoDeviceText()
{
    return g_Var.MessageText("MSG_NoDevice",
                             "No device was found. Check that the device is on and connected by its cable, "
                             "that your network adapter is connected, and that your firewall lets UDP port "
                             "5433 in. Then press Refresh.");
}

void TFrameDevList::ClearList()
{
    LbNoDevice->hide();
    BtnCfg->setEnabled(false);
    LvDevList->setUpdatesEnabled(false);
    LvDevList->clear(); // the items free their records
    LvDevList->setUpdatesEnabled(true);
}

void TFrameDevList::BtnRefreshClick()
{
    ClearList();
    // This fails when there is no engine or when SendDiscover returns false. The adapter message
    // appears only in the second case.
    if (!FormUDP || !FormUDP->SendDiscover(Timeouts::WaitMs(Timeouts::Discover), true)) {
        if (FormUDP)
            ShowSimpleMessage(g_Var.MessageText("ER_Ethr_Interface", "Unable to initialize adapter interface."));
        // Test mode goes on without a device.
        BtnCfg->setEnabled(g_Var.NonWorking);
        return;
    }
    // Refresh stays disabled until TimerSearchTimer re-enables it, so only one search runs at a
    // time.
    BtnRefresh->setEnabled(false);
    PlSearch->show();
    TimerSearch->start(int(Timeouts::WaitMs(Timeouts::DeviceSearchLimit)));
}

void TFrameDevList::TimerSearchTimer()
{
    // Stopping matters when the call comes from WndProc before the timeout: the timer cannot fire
    // later and add the same devices a second time.
    TimerSearch->stop();
    QList<DeviceRecord> found;
    if (FormUDP)
        found = QList<DeviceRecord>(FormUDP->Devices().begin(), FormUDP->Devices().end());
    // One insertion for all: thousands of answers must not lay the view out
    // once per row.
    QList<QTreeWidgetItem*> items;
    items.reserve(found.size());
    for (const DeviceRecord& record : found)
        items.append(new TDevListItem(record));
    LvDevList->setUpdatesEnabled(false);
    LvDevList->addTopLevelItems(items);
    LvDevList->setUpdatesEnabled(true);
    BtnRefresh->setEnabled(true);
    PlSearch->hide();
    DebugLog("TFrameDevList::TimerSearchTimer() %d device(s) found", int(found.size()));
    // When nothing was found, the help text appears in the list's place.
    if (found.isEmpty()) {
        LbNoDevice->setText(NoDeviceText());
        LbNoDevice->show();
    }
    if (g_Var.NonWorking)
        BtnCfg->setEnabled(true);
}

void TFrameDevList::LvDevListSelectItem()
{
    // In test mode a change of selection never disables Configure.
    if (!g_Var.NonWorking)
        BtnCfg->setEnabled(!LvDevList->selectedItems().isEmpty());
}

void TFrameDevList::BtnCfgClick()
{
    const QList<QTreeWidgetItem*> selected = LvDevList->selectedItems();
    const DeviceRecord* record = selected.isEmpty() ? nullptr : ItemRecord(selected.first());
    // Without a selected record, only test mode goes on, starting the session with g_Var.Device
    // instead.
    if (!record && !g_Var.NonWorking)
        return;
    g_Var.StartSession(record ? *record : g_Var.Device);
    PostWizardCmd(WIZ_NEXT);
}

bool TFrameDevList::WndProc(TMessageEvent& msg)
{
    // The engine's discovery wait ended: collect now rather than at the limit.
    if (msg.Msg == UM_UDP_TIMEOUT && TimerSearch->isActive())
        TimerSearchTimer();
    return TFrameBase::WndProc(msg);
}
