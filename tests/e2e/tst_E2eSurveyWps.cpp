// The site survey and WPS pages end to end: the real windows against
// kva-devsim in the private test network. CTest starts this program only
// through tests/netns/kva-netns; anywhere else it skips.
#include "E2eProfile.h"
#include "PageId.h"
#include "TFrameSiteSurvey.h"
#include "TFrameWPSMethod.h"
#include "TextUtil.h"

#include <QHeaderView>
#include <QRadioButton>

namespace {
const QString Mac = QStringLiteral("02:4B:56:41:10:01");
const QString ConnectError = QStringLiteral("Unable to connect to the device.");

// Access points the device hears; the WPA2-PSK one is picked.
QStringList AccessPoints()
{
    return {"--ap", "Cafe,02:10:18:A0:00:01,35,11,0,0,0",          "--ap", "Home WPA2,02:10:18:A0:00:02,72,6,3,3,1",
            "--ap", "Neighbour,02:10:18:A0:00:03,93,1,4,4,1,0,1", "--ap", "Attic,02:10:18:A0:00:04,8,3,1,1,0"};
}
}

class TestE2eSurveyWps : public TE2eTest {
    Q_OBJECT
private slots:
    void clientSurveyToKeyPage();
    void accessPointWps_data();
    void accessPointWps();
    void oddSurveyOfThousandRows();

private:
    // Launcher to the login page's successful Login.
    [[nodiscard]] bool LogIn();
    // The page after the login for the device's mode. Where the pages in
    // between are not built yet, the page is entered as the wizard would.
    [[nodiscard]] bool EnterPage(PageId id, const char* name);
    QStringList SurveyRows() const;
};

bool TestE2eSurveyWps::LogIn()
{
    E2E_VERIFY(Kit.GoToDeviceList());
    E2E_VERIFY(Kit.SelectDevice(Mac));
    Kit.Click(Kit.DevList()->BtnCfg);
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FramePassword1")));
    Kit.Commands.clear();
    Kit.Login(QStringLiteral("qemtu"));
    E2E_TRY_COMPARE(Kit.Commands, QList<WPARAM>{WIZ_NEXT});
    return true;
}

bool TestE2eSurveyWps::EnterPage(PageId id, const char* name)
{
    // the mode page shows the device's mode: Next keeps it
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameWlModeSel1")));
    E2E_VERIFY(Kit.Click("BtnNext"));
    if (id == PageId::WPSMethod) {
        E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
        E2E_VERIFY(Kit.Click("BtnNext")); // "Configure": an automatic address
        E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
        E2E_VERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnWPS")));
        E2E_VERIFY(Kit.Click("BtnNext"));
    }
    E2E_VERIFY(Kit.WaitForPage(QString::fromLatin1(name)));
    return true;
}

QStringList TestE2eSurveyWps::SurveyRows() const
{
    const TSurveyListView* list = Kit.Find<TFrameSiteSurvey>("FrameSiteSurvey1", Kit.Main())->SurveyList;
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(TSurveyListView::ColSsid) + QLatin1Char(' ')
                    + list->topLevelItem(i)->text(TSurveyListView::ColAuthentication);
    return rows;
}

// Client mode: the survey lists what the device hears, strongest first;
// Connect with the WPA2-PSK access point chosen goes to the profile pages,
// whose key page proposes WPA2; Connect there sends the client profile.
void TestE2eSurveyWps::clientSurveyToKeyPage()
{
    QVERIFY(Kit.StartDevices(QStringList{"--mode", "bridge"} + AccessPoints()));
    TE2eProfile steps(Kit);
    Kit.RunWizard([&] {
        QVERIFY(LogIn());
        QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_WBRIDGE));
        QVERIFY(EnterPage(PageId::SiteSurvey, "FrameSiteSurvey1"));
        auto* page = Kit.Find<TFrameSiteSurvey>("FrameSiteSurvey1", Kit.Main());
        QTRY_VERIFY_WITH_TIMEOUT(page->PlSearch->isHidden() && page->BtnRefresh->isEnabled(), E2e::LongWaitMs);
        QCOMPARE(SurveyRows(), (QStringList{"Neighbour WPA-PSK/WPA2-PSK", "Home WPA2 WPA2-PSK", "Cafe OPEN", "Attic "}));
        QVERIFY(!page->BtnNext->isEnabled());
        TSurveyListView* list = page->SurveyList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
        QVERIFY(page->BtnNext->isEnabled());
        Kit.Click(page->BtnNext);
        QCOMPARE(g_Var.SetupMethod, TSetupMethod::Manual);
        QCOMPARE(FieldQText(g_Var.SelectedAp.Ssid), QStringLiteral("Home WPA2"));
        QCOMPARE(int(g_Var.SelectedAp.Authentication), 3);
        QVERIFY(steps.WalkToConfirm({.ExpectedSsid = "Home WPA2", .ExpectedSecurity = 2, .Security = 2,
                                     .ExpectedWpaMode = 1, .Key = "pass phrase 1"}));
        QVERIFY(steps.Send(QStringLiteral("Connect"))); // returns when the progress dialog has closed
        QVERIFY(Kit.Dialogs->Records.isEmpty());
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSuccess1")));
    });
    QCOMPARE(Kit.Requests(*Kit.DeviceA, QStringLiteral("SITE_SURVEY")).size(), 1);
    // SSID "Home WPA2", WL_STATION 1, mode 9, WPA-PSK, WPA2 only, AES, the passphrase
    const QStringList sent = Kit.Requests(*Kit.DeviceA, QStringLiteral("kind=station-set"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].section(QStringLiteral(" answer=reply "), 1),
             QStringLiteral("50:09:486F6D652057504132 59:01:01 54:01:09 60:01:02 68:01:01 69:01:01 "
                            "6A:0D:70617373207068726173652031"));
    QVERIFY(Kit.DeviceA->LogLines().last().contains(QStringLiteral(" GET_CONFIG ")));
}

void TestE2eSurveyWps::accessPointWps_data()
{
    QTest::addColumn<QStringList>("wps");
    QTest::addColumn<QString>("pin"); // empty: push button
    QTest::addColumn<bool>("succeeds");
    const QStringList configured{"--wps-progress", "10,11", "--wps-result", "configured"};
    const QStringList fails{"--wps-progress", "", "--wps-result", "fail"};
    QTest::newRow("push button; 3, 10, 11, 34: success page") << configured << QString() << true;
    QTest::newRow("push button; 2: the message, the page stays") << fails << QString() << false;
    QTest::newRow("typed PIN; 3, 10, 11, 34: success page") << configured << QStringLiteral("12345670") << true;
    QTest::newRow("typed PIN; 2: the message, the page stays") << fails << QStringLiteral("01234565") << false;
}

// Access-point mode, push button or the joining adapter's PIN: the device's
// status events decide.
void TestE2eSurveyWps::accessPointWps()
{
    QFETCH(QStringList, wps);
    QFETCH(QString, pin);
    QFETCH(bool, succeeds);
    QVERIFY(Kit.StartDevices(QStringList{"--wps-delay", "100"} + wps));
    qsizetype readsBefore = 0;
    Kit.RunWizard([&] {
        QVERIFY(LogIn());
        QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_AP));
        QVERIFY(EnterPage(PageId::WPSMethod, "FrameWPSMethod1"));
        auto* page = Kit.Find<TFrameWPSMethod>("FrameWPSMethod1", Kit.Main());
        QVERIFY(page->RBtnPBC->isChecked());
        if (!pin.isEmpty()) {
            QVERIFY(TE2eKit::ClickOption(page->RBtnPIN));
            Kit.Type(page->EdtPIN, pin);
        }
        readsBefore = Kit.Requests(*Kit.DeviceA, QStringLiteral("kind=get-config")).size();
        Kit.Click(page->BtnNext); // returns when the run has ended
        if (succeeds) {
            QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSuccess1")));
            QCOMPARE(Kit.Dialogs->Records.size(), 0);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(Kit.Dialogs->Records.size(), 1, E2e::LongWaitMs);
            QCOMPARE(Kit.Dialogs->Records[0].Text, ConnectError);
            QCOMPARE(Kit.PageName(), QStringLiteral("FrameWPSMethod1"));
        }
    });
    const QString kind = pin.isEmpty() ? QStringLiteral("kind=wps-pbc") : QStringLiteral("kind=wps-pin");
    const QStringList starts = Kit.Requests(*Kit.DeviceA, kind);
    QCOMPARE(starts.size(), 1);
    if (pin.isEmpty())
        QCOMPARE(Kit.Tlvs(starts[0]).keys(), QStringList{"6B"});
    else
        QVERIFY2(Kit.Tlvs(starts[0]).values().contains(QString::fromLatin1(pin.toLatin1().toHex().toUpper())),
                 qPrintable(starts[0]));
    // the configuration is read back after "Configured" only
    QCOMPARE(Kit.Requests(*Kit.DeviceA, QStringLiteral("kind=get-config")).size() - readsBefore, succeeds ? 1 : 0);
}

// A full reply of made-up access points and one whose SSID is not UTF-8
// and whose signal reads "abc": all listed, sortable, nothing hangs.
void TestE2eSurveyWps::oddSurveyOfThousandRows()
{
    // highlight, SSID "Odd" 0xFF, BSSID 02:30:00:00:00:01, signal "abc", channel "6", AES, WPA2, WPS
    const QString odd = QStringLiteral("014F6464FF") + QString(56, QLatin1Char('0'))
                        + QStringLiteral("02300000000161626336000003060001");
    QVERIFY(Kit.StartDevices({"--mode", "bridge", "--aps", "1000", "--ap-raw", odd}));
    Kit.RunWizard([&] {
        QVERIFY(LogIn());
        QVERIFY(EnterPage(PageId::SiteSurvey, "FrameSiteSurvey1"));
        auto* page = Kit.Find<TFrameSiteSurvey>("FrameSiteSurvey1", Kit.Main());
        QTRY_VERIFY_WITH_TIMEOUT(page->PlSearch->isHidden() && page->BtnRefresh->isEnabled(), E2e::LongWaitMs);
        TSurveyListView* list = page->SurveyList;
        QCOMPARE(list->topLevelItemCount(), 1001);
        const QList<QTreeWidgetItem*> found = list->findItems(QStringLiteral("02:30:00:00:00:01"), Qt::MatchExactly,
                                                              TSurveyListView::ColBssid);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0]->text(TSurveyListView::ColSignal), QStringLiteral("0%"));
        QVERIFY(found[0]->text(TSurveyListView::ColSsid).startsWith(QStringLiteral("Odd")));
        QCOMPARE(found[0]->text(TSurveyListView::ColAuthentication), QStringLiteral("WPA2"));
        QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {},
                          QPoint(list->header()->sectionViewportPosition(TSurveyListView::ColSsid) + 20, 5));
        QCOMPARE(list->SortColunm(), int(TSurveyListView::ColSsid));
        QCOMPARE(list->topLevelItemCount(), 1001);
    });
}

QTEST_MAIN(TestE2eSurveyWps)
#include "tst_E2eSurveyWps.moc"
