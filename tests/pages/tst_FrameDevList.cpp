// The device list page in the wizard window, against the engine on an
// in-process network: searching, the list and its records, "Configure" with
// and without test mode, and what going back and forward does to the list.
#include "DevicePageKit.h"
#include "Dialogs.h"
#include "FormFonts.h"
#include "TPaintPanel.h"
#include "TSortListView.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {
// Drives the device list page through a device-page fixture whose engine talks to scripted devices
// on an in-process network. Entering the page forward sends one discovery, shows the
// "Searching..." panel and starts the page's own search timer. Replies fill the list, and
// EndDiscovery ends the search so the list, buttons and panel can be checked. Tests set wizard
// state through g_Var (NonWorking for test mode, Device, CurIp and NewIp, CurWl and NewWl). They
// watch sent packets in Network.Wire. MacA and MacB are the two devices most tests use, and MacB's
// leading zero bytes are what the MAC text checks rely on.
const MacAddress MacA{0x02, 0x4B, 0x56, 0x0A, 0x00, 0x01};
const MacAddress MacB{0x00, 0x0B, 0x06, 0x00, 0x0C, 0x0D};
}

class TestFrameDevList : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void captionsFromSettings();
    void forwardEntrySearches();
    void listFilledInFoundOrder();
    void manyDevicesListedInOneInsertion();
    void searchLimitCollectsWithoutEngineTimeOut();
    void noDeviceAnswers();
    void noDeviceTextFromSettings_data();
    void noDeviceTextFromSettings();
    void rowsFitTheirText();
    void adaptersCannotBeSetUp();
    void adaptersCannotBeSetUpInTestMode();
    void selectionEnablesConfigure_data();
    void selectionEnablesConfigure();
    void configureTakesRecordAndResetsConfiguration();
    void configureWithoutSelection_data();
    void configureWithoutSelection();
    void backKeepsListForwardSearchesAgain();
    void headerClickDoesNotSort();
    void releaseAndLoadLayoutClearList();

private:
    std::unique_ptr<TDevicePageFixture> F;
    TFrameDevList* P() const { return F->DevList(); }
    // A search that found the two devices, A then B.
    void SearchWithTwoDevices();
    QStringList Rows() const;
};

void TestFrameDevList::init()
{
    // Only the fixture is built here. Most tests call CreateDeviceWizard themselves, because
    // settings and adapter changes must be in place before the wizard is built.
    F = std::make_unique<TDevicePageFixture>();
}

void TestFrameDevList::cleanup() { F.reset(); }

QStringList TestFrameDevList::Rows() const
{
    // Each row as "name|MAC" from the first two columns, in view order, so whole lists compare as
    // plain strings.
    QStringList rows;
    for (int i = 0; i < P()->LvDevList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = P()->LvDevList->topLevelItem(i);
        rows << item->text(0) + QLatin1Char('|') + item->text(1);
    }
    return rows;
}

void TestFrameDevList::SearchWithTwoDevices()
{
    // The wizard is built first, then both devices are added and the page is entered. EndDiscovery
    // completes the search so both replies end up listed.
    F->CreateDeviceWizard();
    F->AddDevice(MacA, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    F->AddDevice(MacB, QStringLiteral("169.254.9.2"), QStringLiteral("KVA-410BRX"));
    F->Go(PageId::DevList);
    F->EndDiscovery();
}

void TestFrameDevList::layout()
{
    F->CreateDeviceWizard();
    TFrameDevList* p = P();
    // The object name and every geometry are fixed values the layout must keep. Before any search,
    // the panel is hidden, the timer is stopped and Configure is disabled.
    QCOMPARE(p->objectName(), QStringLiteral("FrameDevList1"));
    QCOMPARE(p->GBoxDevList->geometry(), QRect(24, 16, 553, 257));
    QCOMPARE(p->LbDevListInfo->text(), QStringLiteral("Search for device on the network"));
    QCOMPARE(p->LvDevList->geometry(), QRect(32, 47, 489, 162));
    QCOMPARE(p->LvDevList->headerItem()->text(0), QStringLiteral("Name"));
    QCOMPARE(p->LvDevList->headerItem()->text(1), QStringLiteral("MAC Address"));
    QCOMPARE(p->LvDevList->header()->sectionSize(0), 300);
    QCOMPARE(p->LvDevList->header()->sectionSize(1), 168);
    QCOMPARE(p->LvDevList->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(p->LvDevList->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(p->PlSearch->geometry(), QRect(184, 109, 185, 26));
    QCOMPARE(p->PlSearch->Caption(), QStringLiteral("Searching..."));
    QVERIFY(p->PlSearch->isHidden());
    const QList<std::pair<TTrifaceBtn*, QRect>> buttons = {
        {p->BtnRefresh, QRect(436, 215, 85, 21)},
        {p->BtnExit, QRect(24, 288, 85, 21)},
        {p->BtnBack, QRect(389, 288, 85, 21)},
        {p->BtnCfg, QRect(492, 288, 85, 21)},
    };
    for (const auto& [button, geometry] : buttons)
        QCOMPARE(button->geometry(), geometry);
    QCOMPARE(p->BtnCfg->text(), QStringLiteral("Configure"));
    QVERIFY(!p->BtnCfg->isEnabled());
    QVERIFY(!p->TimerSearch->isActive());
}

void TestFrameDevList::captionsFromSettings()
{
    F->WriteSettings("[TFrameDevList]\nLvDevList_Col1=Hardware address\nPlSearch=Looking...\n"
                     "GBoxDevList=Devices\nBtnCfg=Set up\n");
    F->CreateDeviceWizard();
    QCOMPARE(P()->LvDevList->headerItem()->text(1), QStringLiteral("Hardware address"));
    QCOMPARE(P()->PlSearch->Caption(), QStringLiteral("Looking..."));
    QCOMPARE(P()->GBoxDevList->title(), QStringLiteral(" Devices "));
    QCOMPARE(P()->BtnCfg->text(), QStringLiteral("Set up"));
}

void TestFrameDevList::forwardEntrySearches()
{
    F->CreateDeviceWizard();
    // Counted before entry, so exactly one new packet, the discovery, is attributed to entering
    // the page.
    const qsizetype sentBefore = F->Network.Wire.size();
    F->Go(PageId::DevList);
    QCOMPARE(F->Network.Wire.size(), sentBefore + 1);
    QCOMPARE(uint8_t(F->Network.Wire.last().Bytes[OperationOffset]), uint8_t(OP_DISCOVER));
    QCOMPARE(F->Network.Flushes, 1); // a fresh discovery
    QCOMPARE(F->Engine->WaitState(), int32_t(WAIT_DISCOVER));
    // Two limits run at once. The engine waits Timeouts::Discover for replies, while the page's
    // TimerSearch runs for DeviceSearchLimit and ends the search if the engine never does.
    QCOMPARE(F->Engine->WaitTimeoutMs(), int(Timeouts::WaitMs(Timeouts::Discover)));
    QVERIFY(P()->PlSearch->isVisibleTo(P()));
    QVERIFY(!P()->BtnRefresh->isEnabled());
    QVERIFY(!P()->BtnCfg->isEnabled());
    QVERIFY(P()->TimerSearch->isActive());
    QCOMPARE(P()->TimerSearch->interval(), int(Timeouts::WaitMs(Timeouts::DeviceSearchLimit)));
}

// Devices in the order they answered; a device answering twice is listed
// once; two devices of the same name differ in the MAC column, whose
// numbers keep their leading zeros.
void TestFrameDevList::listFilledInFoundOrder()
{
    F->CreateDeviceWizard();
    TScriptedDevice& a = F->AddDevice(MacA, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
    F->AddDevice(MacB, QStringLiteral("169.254.9.2"), QStringLiteral("KVA-410BRX"));
    F->Go(PageId::DevList);
    // An extra copy of A's discovery reply is delivered straight to the engine's socket 0 while
    // the search still runs. The rows below still list A only once.
    Deliver(*F->Engine, FakeSocket(*F->Engine, 0), a.Device.Wire(BuildDiscoverReply(MacA, "KVA-410BRX")),
            a.Device.Ip);
    QVERIFY(P()->PlSearch->isVisibleTo(P())); // a reply does not end the search
    F->EndDiscovery();
    QCOMPARE(Rows(), QStringList({"KVA-410BRX|02:4B:56:0A:00:01", "KVA-410BRX|00:0B:06:00:0C:0D"}));
    // A finished search selects nothing, so Configure stays off until a row is picked.
    QVERIFY(P()->LvDevList->selectedItems().isEmpty());
    QVERIFY(!P()->BtnCfg->isEnabled());
    QVERIFY(P()->BtnRefresh->isEnabled());
    QVERIFY(P()->PlSearch->isHidden());
    QVERIFY(!P()->TimerSearch->isActive());
    // Each item carries its DeviceRecord. It holds the device's own IP and the local IP and mask,
    // which here equal the fixture's PcIp and PcMask.
    const DeviceRecord* b = TFrameDevList::ItemRecord(P()->LvDevList->topLevelItem(1));
    QVERIFY(b);
    QCOMPARE(IpToText(b->DeviceIp), QStringLiteral("169.254.9.2"));
    QCOMPARE(IpToText(b->LocalIp), PcIp);
    QCOMPARE(IpToText(b->LocalMask), PcMask);
}

// A crowded network: every answer listed in arrival order, the view told
// of them all at once rather than row by row.
void TestFrameDevList::manyDevicesListedInOneInsertion()
{
    constexpr int Count = 1000;
    F->CreateDeviceWizard();
    F->Go(PageId::DevList);
    TFakeDevice sender{MacA, QStringLiteral("169.254.1.2"), QByteArray()};
    QStringList expected;
    for (int n = 0; n < Count; ++n) {
        // The last two MAC bytes hold n's high and low byte, so all 1000 addresses differ. One
        // sender is reused with its Mac changed for each reply.
        const MacAddress mac{0x02, 0x4B, 0x56, 0x0B, uint8_t(n >> 8), uint8_t(n)};
        const std::string name = "Device " + std::to_string(n);
        sender.Mac = mac;
        Deliver(*F->Engine, FakeSocket(*F->Engine, 0), sender.Wire(BuildDiscoverReply(mac, name)), sender.Ip);
        expected << QString::fromStdString(name) + QLatin1Char('|') + MacToText(mac.data());
    }
    int insertions = 0;
    // Connected only after all replies were delivered, so only insertions made when the search
    // ends are counted. A count of 1 means the whole batch went in as a single model insertion.
    connect(P()->LvDevList->model(), &QAbstractItemModel::rowsInserted, this, [&] { ++insertions; });
    F->EndDiscovery();
    QCOMPARE(Rows(), expected);
    QCOMPARE(insertions, 1);
}

// The engine's time-out never comes: the page's own limit collects.
void TestFrameDevList::searchLimitCollectsWithoutEngineTimeOut()
{
    F->CreateDeviceWizard();
    F->AddDevice(MacA, QStringLiteral("169.254.1.2"), QStringLiteral("Lounge"));
    F->Go(PageId::DevList);
    // For as long as it lives, this drops UM_UDP_TIMEOUT posted to the form. Only the page's
    // TimerSearch can then end the search, and QTRY_VERIFY waits for it.
    TDropMessages noTimeOut(*F->Form, UM_UDP_TIMEOUT);
    QTRY_VERIFY(P()->PlSearch->isHidden());
    QCOMPARE(Rows(), QStringList({"Lounge|02:4B:56:0A:00:01"}));
    QVERIFY(P()->BtnRefresh->isEnabled());
}

void TestFrameDevList::noDeviceAnswers()
{
    F->CreateDeviceWizard();
    // Silent makes the scripted device ignore discovery, so the search ends with an empty list.
    F->AddDevice(MacA, QStringLiteral("169.254.1.2"), QStringLiteral("Mute")).SetAnswer(RequestKind::Discover, TAnswer::Silent);
    F->Go(PageId::DevList);
    F->EndDiscovery();
    QCOMPARE(P()->LvDevList->topLevelItemCount(), 0);
    QVERIFY(!P()->BtnCfg->isEnabled());
    QVERIFY(P()->BtnRefresh->isEnabled());
    // Said in the list's place, with what to check.
    QVERIFY(P()->LbNoDevice->isVisibleTo(P()));
    QVERIFY(P()->LbNoDevice->text().startsWith(QStringLiteral("No device was found.")));
    QVERIFY(P()->LbNoDevice->text().contains(QStringLiteral("UDP port 5433")));

    // Refresh sends exactly one new discovery and hides the no-device text while searching.
    const qsizetype sentBefore = F->Network.Wire.size();
    P()->BtnRefresh->click();
    QCOMPARE(F->Network.Wire.size(), sentBefore + 1);
    QVERIFY(P()->PlSearch->isVisibleTo(P()));
    QVERIFY(P()->LbNoDevice->isHidden());
}

void TestFrameDevList::noDeviceTextFromSettings_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("shown");
    // The no-device text comes from MSG_NoDevice in [Message]. When a device answers, the label
    // stays hidden whatever the setting says.
    QTest::newRow("settings text") << QByteArray("[Message]\nMSG_NoDevice=Nothing here.\n") << false
                                   << QStringLiteral("Nothing here.");
    QTest::newRow("a device found: no text") << QByteArray("[Message]\nMSG_NoDevice=Nothing here.\n") << true
                                             << QString();
}

void TestFrameDevList::noDeviceTextFromSettings()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, found);
    QFETCH(QString, shown);
    F->WriteSettings(settings);
    F->CreateDeviceWizard();
    F->AddDevice(MacA, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"))
        .SetAnswer(RequestKind::Discover, found ? TAnswer::Reply : TAnswer::Silent);
    F->Go(PageId::DevList);
    F->EndDiscovery();
    QCOMPARE(P()->LbNoDevice->isVisibleTo(P()), !shown.isEmpty());
    if (!shown.isEmpty())
        QCOMPARE(P()->LbNoDevice->text(), shown);
}

// Rows are taller than the list's text, so no grid line cuts a descender.
void TestFrameDevList::rowsFitTheirText()
{
    RegisterFormFonts(); // the program's own Tahoma, when installed
    SearchWithTwoDevices();
    F->Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(F->Form.get()));
    TSortListView* list = P()->LvDevList;
    // The first row's drawn height must be at least the font's line height plus 2 pixels. On
    // failure, both numbers are printed.
    const int row = list->visualItemRect(list->topLevelItem(0)).height();
    QVERIFY2(row >= list->fontMetrics().height() + 2,
             qPrintable(QStringLiteral("row %1, text %2").arg(row).arg(list->fontMetrics().height())));
}

void TestFrameDevList::adaptersCannotBeSetUp()
{
    F->Network.Adapters.clear();
    F->CreateDeviceWizard();
    // The recorder is created after the wizard is built, so only dialogs raised while entering the
    // page are counted.
    TDialogRecorder dialogs;
    F->Go(PageId::DevList);
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Kind, DialogKind::SimpleMessage);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Unable to initialize adapter interface."));
    QVERIFY(P()->PlSearch->isHidden());
    QVERIFY(P()->BtnRefresh->isEnabled());
    QVERIFY(!P()->TimerSearch->isActive());
    QVERIFY(!P()->BtnCfg->isEnabled());
    QCOMPARE(P()->LvDevList->topLevelItemCount(), 0);
}

// Test mode goes on without a usable adapter: "Configure" is enabled.
void TestFrameDevList::adaptersCannotBeSetUpInTestMode()
{
    g_Var.NonWorking = true;
    F->Network.Adapters.clear();
    F->CreateDeviceWizard();
    TDialogRecorder dialogs;
    F->Go(PageId::DevList);
    QCOMPARE(dialogs.Records.size(), 1);
    QVERIFY(P()->BtnCfg->isEnabled());
    // In test mode, Configure moves on to the Password page even though the list is empty.
    P()->BtnCfg->click();
    F->Settle();
    QCOMPARE(F->Form->CurrentPageId(), PageId::Password);
}

void TestFrameDevList::selectionEnablesConfigure_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::newRow("normal") << false;
    QTest::newRow("test mode") << true;
}

// Outside test mode "Configure" follows the selection, including a click on
// empty space that deselects; in test mode it is on once a search ended.
void TestFrameDevList::selectionEnablesConfigure()
{
    QFETCH(bool, testMode);
    g_Var.NonWorking = testMode;
    SearchWithTwoDevices();
    F->Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(F->Form.get()));
    // Before any click, Configure is on only in test mode.
    QCOMPARE(P()->BtnCfg->isEnabled(), testMode);

    TSortListView* list = P()->LvDevList;
    const QRect second = list->visualItemRect(list->topLevelItem(1));
    // Clicking the centre of the second row selects it and enables Configure in both modes.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(list->selectedItems().value(0), list->topLevelItem(1));
    QVERIFY(P()->BtnCfg->isEnabled());

    // A point 5 pixels above the viewport's bottom lies in the empty space under the two rows, so
    // the click clears the selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 5));
    QVERIFY(list->selectedItems().isEmpty());
    QCOMPARE(P()->BtnCfg->isEnabled(), testMode);
}

void TestFrameDevList::configureTakesRecordAndResetsConfiguration()
{
    SearchWithTwoDevices();
    // Old values are set first, so the checks after Configure show the reset. CurIp.LAN_IP returns
    // to 0 and NewIp's mode to a default IpConfig's. The PSK is emptied and the SSID becomes
    // "wireless".
    g_Var.CurIp.LAN_IP = 0x0A000001;
    g_Var.NewIp.IP_MODE = 0;
    CopyText(g_Var.CurWl.WL_SSID, "old");
    CopyText(g_Var.NewWl.WL_WPA_PSK, "old key");
    // The second row is chosen, so the copied record must carry device B's name, MAC and IP.
    P()->LvDevList->topLevelItem(1)->setSelected(true);
    P()->BtnCfg->click();
    F->Settle();

    QCOMPARE(F->Form->CurrentPageId(), PageId::Password);
    QCOMPARE(FieldQText(g_Var.Device.DevName), QStringLiteral("KVA-410BRX"));
    QCOMPARE(MacToText(g_Var.Device.DeviceMac), QStringLiteral("00:0B:06:00:0C:0D"));
    QCOMPARE(IpToText(g_Var.Device.DeviceIp), QStringLiteral("169.254.9.2"));
    QCOMPARE(IpToText(g_Var.Device.LocalIp), PcIp);
    QCOMPARE(IpToText(g_Var.Device.LocalMask), PcMask);
    QCOMPARE(g_Var.CurIp.LAN_IP, 0u);
    QCOMPARE(g_Var.NewIp.IP_MODE, IpConfig().IP_MODE);
    QCOMPARE(FieldQText(g_Var.CurWl.WL_SSID), QStringLiteral("wireless")); // the reset's SSID
    QCOMPARE(FieldQText(g_Var.NewWl.WL_WPA_PSK), QString());
}

void TestFrameDevList::configureWithoutSelection_data()
{
    QTest::addColumn<bool>("testMode");
    QTest::addColumn<PageId>("page");
    QTest::newRow("normal: nothing happens") << false << PageId::DevList;
    QTest::newRow("test mode: goes on with the old device") << true << PageId::Password;
}

void TestFrameDevList::configureWithoutSelection()
{
    QFETCH(bool, testMode);
    QFETCH(PageId, page);
    g_Var.NonWorking = testMode;
    // Marks the previous device and CurIp, so the test can tell whether Configure copied or reset
    // anything.
    CopyText(g_Var.Device.DevName, "earlier");
    g_Var.CurIp.LAN_IP = 0x0A000001;
    SearchWithTwoDevices();
    P()->BtnCfgClick(); // the button itself is disabled outside test mode
    F->Settle();
    QCOMPARE(F->Form->CurrentPageId(), page);
    QCOMPARE(FieldQText(g_Var.Device.DevName), QStringLiteral("earlier"));
    // Without a selection the device record is never replaced. In test mode CurIp is still reset;
    // in normal mode it is left alone and the page stays on the list.
    QCOMPARE(g_Var.CurIp.LAN_IP, testMode ? 0u : 0x0A000001u);
}

void TestFrameDevList::backKeepsListForwardSearchesAgain()
{
    SearchWithTwoDevices();
    P()->LvDevList->topLevelItem(0)->setSelected(true);
    P()->BtnCfg->click();
    F->Settle();
    QCOMPARE(F->Form->CurrentPageId(), PageId::Password);

    // Coming back from Password sends no packet and keeps both rows, the selection and the enabled
    // Configure button.
    const qsizetype sent = F->Network.Wire.size();
    F->Command(WIZ_BACK);
    QCOMPARE(F->Form->CurrentPageId(), PageId::DevList);
    QCOMPARE(F->Network.Wire.size(), sent); // no new search
    QCOMPARE(Rows().size(), 2);
    QCOMPARE(P()->LvDevList->selectedItems().value(0), P()->LvDevList->topLevelItem(0));
    QVERIFY(P()->BtnCfg->isEnabled());

    // Leaving backward to Tutorial2 and coming forward again clears the list and sends a fresh
    // discovery. The same two devices then answer again.
    F->Command(WIZ_BACK);
    QCOMPARE(F->Form->CurrentPageId(), PageId::Tutorial2);
    F->Command(WIZ_NEXT);
    QCOMPARE(F->Form->CurrentPageId(), PageId::DevList);
    QCOMPARE(F->Network.Wire.size(), sent + 1);
    QCOMPARE(P()->LvDevList->topLevelItemCount(), 0);
    QVERIFY(!P()->BtnCfg->isEnabled());
    F->EndDiscovery();
    QCOMPARE(Rows().size(), 2);
}

void TestFrameDevList::headerClickDoesNotSort()
{
    SearchWithTwoDevices();
    const QStringList before = Rows();
    // Emitting the header's click by hand records column 1 as the view's SortColunm, yet the rows
    // keep the order they were found in.
    emit P()->LvDevList->header()->sectionClicked(1);
    QCOMPARE(P()->LvDevList->SortColunm(), 1);
    QCOMPARE(Rows(), before);
}

void TestFrameDevList::releaseAndLoadLayoutClearList()
{
    SearchWithTwoDevices();
    P()->LvDevList->topLevelItem(0)->setSelected(true);
    // ReleasePage empties the list and disables Configure even with a row selected.
    P()->ReleasePage();
    QCOMPARE(P()->LvDevList->topLevelItemCount(), 0);
    QVERIFY(!P()->BtnCfg->isEnabled());

    // A search started by Refresh is stopped by LoadLayout. Its timer stops and the panel hides,
    // and the list stays empty.
    P()->BtnRefreshClick();
    P()->LoadLayout();
    QVERIFY(!P()->TimerSearch->isActive());
    QVERIFY(P()->PlSearch->isHidden());
    QCOMPARE(P()->LvDevList->topLevelItemCount(), 0);
}

QTEST_MAIN(TestFrameDevList)
#include "tst_FrameDevList.moc"
