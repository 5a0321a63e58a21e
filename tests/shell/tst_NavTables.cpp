// Every row of the wizard's forward and back tables.
#include "NavTables.h"
#include <QTest>

// Registering these three types lets them serve as data-table columns through QTest::addColumn and
// come back out through QFETCH.
Q_DECLARE_METATYPE(PageId)
Q_DECLARE_METATYPE(NavStep)
Q_DECLARE_METATYPE(NavInputs)

namespace {
// Builds the inputs in the order mode, stage, method, static IP, sub-page answer, with the rest
// defaulting to 0 or false. The row names call mode 1 AP and mode 2 client.
NavInputs In(int deviceMode, int configStage = 0, int setupMethod = 0, bool staticIp = false, bool answer = false)
{
    NavInputs in;
    in.DeviceMode = deviceMode;
    in.ConfigStage = configStage;
    in.SetupMethod = setupMethod;
    in.StaticIpSelected = staticIp;
    in.SubPageAnswer = answer;
    return in;
}

// Expected value for a step that does not move. pagesWithoutTransitionsStay compares whole steps
// against it with ==.
const NavStep kStay = NavStep::StayHere();
// A forward Show step. The commit flag is expected only on the rows that leave the IP stage:
// dynamic setup at stage 0, and the IP page itself.
NavStep Fwd(PageId p, bool commit = false) { return NavStep::To(p, PAGE_FORWARD, commit); }
// A backward step never carries the commit flag, and back() checks that none of the computed back
// steps sets it.
NavStep Bck(PageId p) { return NavStep::To(p, PAGE_BACK); }
}

class TestNavTables : public QObject {
    Q_OBJECT
private slots:
    void forward_data();
    void forward();
    void back_data();
    void back();
    void pagesWithoutTransitionsStay();
};

void TestNavTables::forward_data()
{
    QTest::addColumn<PageId>("current");
    QTest::addColumn<NavInputs>("inputs");
    QTest::addColumn<NavStep>("expected");
    using P = PageId;
    // Both the empty start and the welcome page lead to the licence, whatever the mode.
    QTest::newRow("none -> licence") << P::None << In(1) << Fwd(P::License);
    QTest::newRow("welcome -> licence") << P::Welcome << In(2) << Fwd(P::License);
    QTest::newRow("licence -> tutorial") << P::License << In(1) << Fwd(P::Tutorial);
    QTest::newRow("tutorial -> tutorial 2") << P::Tutorial << In(1) << Fwd(P::Tutorial2);
    QTest::newRow("tutorial 2 -> device list") << P::Tutorial2 << In(1) << Fwd(P::DevList);
    QTest::newRow("device list -> login") << P::DevList << In(1) << Fwd(P::Password);
    QTest::newRow("login -> mode selection") << P::Password << In(2) << Fwd(P::WlModeSel);
    QTest::newRow("mode selection, AP -> setup method") << P::WlModeSel << In(1) << Fwd(P::SetupMethod);
    QTest::newRow("mode selection, client -> survey") << P::WlModeSel << In(2) << Fwd(P::SiteSurvey);
    // Mode 0 takes the same branch as mode 2, so among these rows only mode 1 reaches the setup
    // method page.
    QTest::newRow("mode selection, mode 0 -> survey") << P::WlModeSel << In(0) << Fwd(P::SiteSurvey);
    // With a static IP at stage 0 the IP page comes next and nothing is committed yet. The commit
    // happens when leaving that page, as in the IP page rows below.
    QTest::newRow("setup method, stage 0, static -> IP page") << P::SetupMethod << In(2, 0, 0, true) << Fwd(P::DevIPCfg);
    QTest::newRow("setup method, stage 0, dynamic, AP -> commit, wl method")
        << P::SetupMethod << In(1, 0, 0, false) << Fwd(P::SetWlMethod, true);
    QTest::newRow("setup method, stage 0, dynamic, client -> commit, profile")
        << P::SetupMethod << In(2, 0, 0, false) << Fwd(P::WlProfile, true);
    // At stage 1 the static flag no longer matters and no commit is expected; the mode alone picks
    // the target.
    QTest::newRow("setup method, stage 1, AP -> wl method") << P::SetupMethod << In(1, 1, 0, true) << Fwd(P::SetWlMethod);
    QTest::newRow("setup method, stage 1, client -> profile") << P::SetupMethod << In(2, 1) << Fwd(P::WlProfile);
    // Only stages 0 and 1 move on. Stage 2 and stage -1 both stay.
    QTest::newRow("setup method, advanced -> stay") << P::SetupMethod << In(1, 2, 0, true) << kStay;
    QTest::newRow("setup method, stage -1 -> stay") << P::SetupMethod << In(1, -1) << kStay;
    QTest::newRow("IP page, AP -> commit, wl method") << P::DevIPCfg << In(1) << Fwd(P::SetWlMethod, true);
    QTest::newRow("IP page, client -> commit, profile") << P::DevIPCfg << In(2) << Fwd(P::WlProfile, true);
    // On this page the SetupMethod input picks the wireless method: 0 is WPS, 1 is manual, and 2
    // stays.
    QTest::newRow("wl method, WPS -> WPS") << P::SetWlMethod << In(1, 1, 0) << Fwd(P::WPSMethod);
    QTest::newRow("wl method, manual, AP -> profile") << P::SetWlMethod << In(1, 1, 1) << Fwd(P::WlProfile);
    QTest::newRow("wl method, manual, client -> survey") << P::SetWlMethod << In(2, 1, 1) << Fwd(P::SiteSurvey);
    QTest::newRow("wl method, method 2 -> stay") << P::SetWlMethod << In(1, 1, 2) << kStay;
    // From the survey, method 1 goes to the profile, 0 to WPS, 2 back to setup method, and 3
    // stays.
    QTest::newRow("survey, connect -> profile") << P::SiteSurvey << In(2, 0, 1) << Fwd(P::WlProfile);
    QTest::newRow("survey, WPS -> WPS") << P::SiteSurvey << In(2, 0, 0) << Fwd(P::WPSMethod);
    QTest::newRow("survey, manual -> setup method") << P::SiteSurvey << In(2, 0, 2) << Fwd(P::SetupMethod);
    QTest::newRow("survey, method 3 -> stay") << P::SiteSurvey << In(2, 0, 3) << kStay;
    // SubPageAnswer true marks the profile's last sub-page; false keeps the wizard on the profile.
    QTest::newRow("profile, last sub-page -> success") << P::WlProfile << In(1, 1, 1, false, true) << Fwd(P::Success);
    QTest::newRow("profile, more sub-pages -> stay") << P::WlProfile << In(1, 1, 1, false, false) << kStay;
    QTest::newRow("WPS -> success") << P::WPSMethod << In(2) << Fwd(P::Success);
    // Success loops round to the setup method page rather than ending.
    QTest::newRow("success -> setup method") << P::Success << In(2) << Fwd(P::SetupMethod);
}

// Each field is compared on its own, so a failure reports which part of the step differs.
void TestNavTables::forward()
{
    QFETCH(PageId, current);
    QFETCH(NavInputs, inputs);
    QFETCH(NavStep, expected);
    const NavStep step = ForwardStep(current, inputs);
    QCOMPARE(int(step.Action), int(expected.Action));
    QCOMPARE(step.Target, expected.Target);
    QCOMPARE(step.Direction, expected.Direction);
    QCOMPARE(step.CommitIpStage, expected.CommitIpStage);
}

void TestNavTables::back_data()
{
    QTest::addColumn<PageId>("current");
    QTest::addColumn<NavInputs>("inputs");
    QTest::addColumn<NavStep>("expected");
    using P = PageId;
    QTest::newRow("welcome -> stay") << P::Welcome << In(1) << kStay;
    // Back on the licence or the first tutorial page closes the wizard with modal result 2 instead
    // of showing a page.
    QTest::newRow("licence -> close 2") << P::License << In(1) << NavStep::Close(2);
    QTest::newRow("tutorial -> close 2") << P::Tutorial << In(2) << NavStep::Close(2);
    QTest::newRow("tutorial 2 -> tutorial") << P::Tutorial2 << In(1) << Bck(P::Tutorial);
    QTest::newRow("device list -> tutorial 2") << P::DevList << In(1) << Bck(P::Tutorial2);
    QTest::newRow("login -> device list") << P::Password << In(1) << Bck(P::DevList);
    QTest::newRow("mode selection -> device list") << P::WlModeSel << In(2) << Bck(P::DevList);
    QTest::newRow("setup method, AP -> mode selection") << P::SetupMethod << In(1) << Bck(P::WlModeSel);
    // Back from setup method depends on the mode: AP returns to mode selection, client to the
    // survey.
    QTest::newRow("setup method, client -> survey") << P::SetupMethod << In(2) << Bck(P::SiteSurvey);
    QTest::newRow("IP page -> setup method") << P::DevIPCfg << In(1) << Bck(P::SetupMethod);
    // The static flag decides whether back returns through the IP page.
    QTest::newRow("wl method, static -> IP page") << P::SetWlMethod << In(1, 1, 0, true) << Bck(P::DevIPCfg);
    QTest::newRow("wl method, dynamic -> setup method") << P::SetWlMethod << In(1, 1, 0, false) << Bck(P::SetupMethod);
    QTest::newRow("survey -> mode selection") << P::SiteSurvey << In(2) << Bck(P::WlModeSel);
    // Here SubPageAnswer false means the profile handles back among its own sub-pages. True means
    // the page is left, with the target chosen by mode, method and static flag.
    QTest::newRow("profile, sub-page back -> stay") << P::WlProfile << In(1, 1, 1, true, false) << kStay;
    QTest::newRow("profile left, AP -> wl method") << P::WlProfile << In(1, 1, 2, true, true) << Bck(P::SetWlMethod);
    QTest::newRow("profile left, client, connect -> survey") << P::WlProfile << In(2, 1, 1, true, true) << Bck(P::SiteSurvey);
    QTest::newRow("profile left, client, manual, static -> IP page")
        << P::WlProfile << In(2, 1, 2, true, true) << Bck(P::DevIPCfg);
    QTest::newRow("profile left, client, manual, dynamic -> setup method")
        << P::WlProfile << In(2, 1, 2, false, true) << Bck(P::SetupMethod);
    // A client that came by WPS gets no back target from the profile.
    QTest::newRow("profile left, client, WPS -> stay") << P::WlProfile << In(2, 1, 0, true, true) << kStay;
    // The one back row whose expected step is a forward-direction Show.
    QTest::newRow("WPS, AP -> wl method going forward") << P::WPSMethod << In(1) << Fwd(P::SetWlMethod);
    QTest::newRow("WPS, client -> survey") << P::WPSMethod << In(2) << Bck(P::SiteSurvey);
    QTest::newRow("success -> mode selection") << P::Success << In(1) << Bck(P::WlModeSel);
    QTest::newRow("none -> stay") << P::None << In(1) << kStay;
}

// Direction is checked only when a page is shown, but ModalResult is checked on every row.
void TestNavTables::back()
{
    QFETCH(PageId, current);
    QFETCH(NavInputs, inputs);
    QFETCH(NavStep, expected);
    const NavStep step = BackStep(current, inputs);
    QCOMPARE(int(step.Action), int(expected.Action));
    QCOMPARE(step.Target, expected.Target);
    if (expected.Action == NavStep::Show)
        QCOMPARE(step.Direction, expected.Direction);
    QCOMPARE(step.ModalResult, expected.ModalResult);
    QVERIFY(!step.CommitIpStage);
}

// The pages no transition reaches lead nowhere in either direction,
// whatever the state says.
void TestNavTables::pagesWithoutTransitionsStay()
{
    // These pages appear in no row above. Every flag is set so that no input can make them move.
    for (PageId page : {PageId::AdhocMode, PageId::WlConfig}) {
        for (int mode : {1, 2}) {
            QVERIFY(ForwardStep(page, In(mode, 0, 1, true, true)) == kStay);
            QVERIFY(BackStep(page, In(mode, 0, 1, true, true)) == kStay);
        }
    }
}

// The tables are plain function calls, so no application object is created.
QTEST_APPLESS_MAIN(TestNavTables)
#include "tst_NavTables.moc"
