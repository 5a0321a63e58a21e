// Every page that talks to the device, against every way the device can
// fail it, end to end through the real windows against kva-devsim in the
// private test network. One row per page and fault: what the user is told,
// that the page stays usable, that no progress dialog or second wizard is
// left on screen, and that nothing goes to the device once the page gave up.
#include "E2eKit.h"
#include "TFrameDevIPCfg.h"
#include "TFrameIPEditRect.h"
#include "TFrameSiteSurvey.h"
#include "TFrameWPSMethod.h"
#include "TFrameWlProfConfirm.h"
#include "TFrameWlProfSSID.h"
#include "TFrameWlProfSecurity.h"
#include "TFrameWlProfWlMode.h"
#include "TFrameWlProfile.h"

#include <QComboBox>
#include <QRadioButton>

namespace {
const QString Mac = QStringLiteral("02:4B:56:41:10:01");
const QString ConnectError = QStringLiteral("Unable to connect to the device.");
// Once the page has given up and the engine's wait has run out, the longest
// pause a page takes between two requests of one exchange: a stray request
// would go out within it.
int QuietWindowMs()
{
    return int(Timeouts::WaitMs(
        std::max({Timeouts::SettleAfterChange, Timeouts::WpsIdleSettle, Timeouts::WpsConfiguredSettle})));
}
// Shorter waits than the other end-to-end tests: 9 pages times 6 faults,
// each fault waiting out time-outs. kva-devsim still answers well inside them.
constexpr double MatrixTimeScale = 0.05;

enum class Page { Mode, DynamicIp, StaticIp, ApWireless, ClientWireless, WpsPbc, WpsPinAp, WpsPinClient, Survey };
enum class Fault { Refused, NoAnswerOnce, NoAnswer, SessionEnds, ReadBackUnanswered, Malformed };
// Forward: the change is made and the wizard goes on. Error: the connection
// message, the page stays. Survey pages: the list after the scan, empty or
// full, with no message either way.
enum class Outcome { Forward, Error, EmptyList, FullList };

// Access points the device hears; the first one is open and offers WPS.
QStringList AccessPoints()
{
    return {"--ap", "Cafe,02:10:18:A0:00:01,90,11,0,0,1", "--ap", "Home,02:10:18:A0:00:02,72,6,3,3,1"};
}
constexpr int AccessPointCount = 2;
// What the pages send.
const char* const NewIp = "192.168.1.20";
const char* const NewSsid = "Matrix";

struct PageCase {
    Page Id;
    const char* Name;
    const char* Kind;    // kva-devsim's name of the request the page sends
    QStringList Device;  // the device as the page needs it
    const char* Next;    // the page after a successful change
    const char* NoRefusal = nullptr; // why the device cannot refuse, if so
    const char* NoReadBack = nullptr; // why nothing is read back, if so
    QStringList State = {};           // kva-devsim's state key, before, after the change
};

QList<PageCase> Pages()
{
    const QStringList wps = {"--wps-delay", "20", "--wps-progress", ""};
    const QStringList bridge = QStringList{"--mode", "bridge"} + AccessPoints();
    return {
        {Page::Mode, "mode", "set-mode", {}, "FrameSiteSurvey1", nullptr, nullptr, {"mode", "ap", "bridge"}},
        {Page::DynamicIp, "dynamic address", "set-ip", {"--ip-mode", "static"}, "FrameSetWlMethod1", nullptr, nullptr,
         {"ip-mode", "static", "auto"}},
        {Page::StaticIp, "static address", "set-ip", {"--ip-mode", "static"}, "FrameSetWlMethod1", nullptr, nullptr,
         {"lan-ip", "192.168.1.254", NewIp}},
        {Page::ApWireless, "AP wireless", "set-wl", {"--security", "none"}, "FrameSuccess1", nullptr, nullptr,
         {"ssid", "KVA-410BRX", NewSsid}},
        {Page::ClientWireless, "client wireless", "station-set", bridge, "FrameSuccess1", nullptr, nullptr,
         {"station-ssid", "", NewSsid}},
        {Page::WpsPbc, "WPS push button", "wps-pbc", wps, "FrameSuccess1"},
        {Page::WpsPinAp, "WPS PIN, AP", "wps-pin", wps, "FrameSuccess1"},
        {Page::WpsPinClient, "WPS PIN, client", "wps-pin", bridge + wps, "FrameSuccess1", nullptr,
         "in client mode \"Configured\" ends the run at once: nothing is read back"},
        {Page::Survey, "survey", "survey", bridge, "", "a survey reply carries no result: nothing to refuse",
         "a survey changes nothing: nothing is read back"},
    };
}

struct Expectation {
    QStringList Args;
    Outcome Result;
    int Sends;    // requests of the page's kind in kva-devsim's log
    bool Refresh; // survey: a second scan, by Refresh, lists every access point
};

Expectation Expect(const PageCase& page, Fault fault)
{
    const QString kind = QString::fromLatin1(page.Kind);
    const bool survey = page.Id == Page::Survey;
    switch (fault) {
    case Fault::Refused: return {{"--refuse", kind}, Outcome::Error, 1, false};
    case Fault::NoAnswerOnce:
        return {{"--no-reply-once", kind}, survey ? Outcome::EmptyList : Outcome::Forward, 2, survey};
    case Fault::NoAnswer: return {{"--no-reply", kind}, survey ? Outcome::EmptyList : Outcome::Error, survey ? 1 : 2, false};
    case Fault::SessionEnds:
        return {{"--end-session-on", kind}, survey ? Outcome::EmptyList : Outcome::Forward, 2, survey};
    case Fault::ReadBackUnanswered: return {{"--no-reply-after-change", "get-config"}, Outcome::Error, 1, false};
    case Fault::Malformed:
        // A survey reply is a run of fixed entries, not items that can be
        // cut: its spoiled copy fails the header checks instead.
        return {{"--malformed", kind + (survey ? "=total-length" : "=cut-tlv")},
                survey ? Outcome::FullList : Outcome::Forward, 1, false};
    }
    return {};
}

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::Refused: return "refused";
    case Fault::NoAnswerOnce: return "no answer once";
    case Fault::NoAnswer: return "no answer";
    case Fault::SessionEnds: return "session ends";
    case Fault::ReadBackUnanswered: return "read-back unanswered";
    case Fault::Malformed: return "malformed copy first";
    }
    return "";
}
}
Q_DECLARE_METATYPE(Page)
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Fault)

class TestE2eFailureMatrix : public TE2eTest {
    Q_OBJECT
public:
    TestE2eFailureMatrix() : TE2eTest(MatrixTimeScale) {}

private slots:
    void pageMeetsFault_data();
    void pageMeetsFault();

private:
    // From the launcher to the page, ready for the user's click that sends.
    [[nodiscard]] bool WalkTo(Page page);
    // Profile pages as they stand, no security, up to the confirmation.
    [[nodiscard]] bool ThroughProfile();
    // On the survey page once its scan has ended, the list as it stands.
    int SurveyRowsAfterScan();
    // The page the user acts on: the confirmation inside the profile page.
    QWidget* ActingPage() const;
    // The user's click that makes the page send; returns when it is done.
    void Send(Page page);
};

void TestE2eFailureMatrix::pageMeetsFault_data()
{
    QTest::addColumn<Page>("page");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("device");
    QTest::addColumn<QString>("next");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("sends");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<QStringList>("state");
    QTest::addColumn<Fault>("fault");
    for (const PageCase& page : Pages()) {
        for (Fault fault : {Fault::Refused, Fault::NoAnswerOnce, Fault::NoAnswer, Fault::SessionEnds,
                            Fault::ReadBackUnanswered, Fault::Malformed}) {
            const Expectation e = Expect(page, fault);
            const char* skip = fault == Fault::Refused              ? page.NoRefusal
                               : fault == Fault::ReadBackUnanswered ? page.NoReadBack
                                                                    : nullptr;
            QTest::addRow("%s, %s", page.Name, FaultName(fault))
                << page.Id << QString::fromLatin1(page.Kind) << page.Device + e.Args << QString::fromLatin1(page.Next)
                << e.Result << e.Sends << e.Refresh << QString::fromLatin1(skip ? skip : "") << page.State << fault;
        }
    }
}

bool TestE2eFailureMatrix::ThroughProfile()
{
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameWlProfile1")));
    auto* profile = static_cast<TFrameWlProfile*>(Kit.Page());
    const auto on = [profile](TFrameBase* sub) { return profile->CurrentSubPage == sub; };
    E2E_TRY_VERIFY(on(profile->FrameWlProfSSID1));
    TE2eKit::Type(profile->FrameWlProfSSID1->EdtSSID, QString::fromLatin1(NewSsid));
    Kit.Click(profile->FrameWlProfSSID1->findChild<QWidget*>(QStringLiteral("BtnNext")));
    E2E_TRY_VERIFY(on(profile->FrameWlProfWlMode1));
    Kit.Click(profile->FrameWlProfWlMode1->findChild<QWidget*>(QStringLiteral("BtnNext")));
    E2E_TRY_VERIFY(on(profile->FrameWlProfSecurity1));
    QComboBox* security = profile->FrameWlProfSecurity1->CmbSecurity;
    security->setCurrentIndex(security->findData(0));
    Kit.Click(profile->FrameWlProfSecurity1->findChild<QWidget*>(QStringLiteral("BtnNext")));
    E2E_TRY_VERIFY(on(profile->FrameWlProfConfirm1));
    return true;
}

int TestE2eFailureMatrix::SurveyRowsAfterScan()
{
    auto* page = Kit.Find<TFrameSiteSurvey>("FrameSiteSurvey1", Kit.Main());
    if (!QTest::qWaitFor([page] { return page->PlSearch->isHidden() && page->BtnRefresh->isEnabled(); },
                         E2e::LongWaitMs))
        return -1;
    return page->SurveyList->topLevelItemCount();
}

bool TestE2eFailureMatrix::WalkTo(Page page)
{
    E2E_VERIFY(Kit.LogInTo(Mac));
    switch (page) {
    case Page::Mode:
        E2E_VERIFY(Kit.WaitForModePage());
        E2E_VERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnWirelessBridge")));
        return true;
    case Page::DynamicIp:
        E2E_VERIFY(Kit.KeepModeTo(QStringLiteral("FrameSetupMethod1")));
        return true;
    case Page::StaticIp: {
        E2E_VERIFY(Kit.KeepModeTo(QStringLiteral("FrameSetupMethod1")));
        E2E_VERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnSetIP")));
        E2E_VERIFY(Kit.Click("BtnNext"));
        E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameDevIPCfg1")));
        auto* ipPage = static_cast<TFrameDevIPCfg*>(Kit.Page());
        ipPage->IPEditIP->SetIPText(QString::fromLatin1(NewIp));
        return true;
    }
    case Page::ApWireless:
    case Page::WpsPbc:
    case Page::WpsPinAp:
        E2E_VERIFY(Kit.KeepModeTo(QStringLiteral("FrameSetupMethod1")));
        E2E_VERIFY(Kit.Click("BtnNext")); // the device obtains its address already: nothing is sent
        E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
        if (page == Page::ApWireless) {
            E2E_VERIFY(Kit.Click("BtnNext"));
            E2E_VERIFY(ThroughProfile());
            return true;
        }
        E2E_VERIFY(TE2eKit::ClickOption(Kit.Find<QRadioButton>("RBtnWPS")));
        E2E_VERIFY(Kit.Click("BtnNext"));
        E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameWPSMethod1")));
        if (page == Page::WpsPinAp) {
            auto* wps = static_cast<TFrameWPSMethod*>(Kit.Page());
            E2E_VERIFY(TE2eKit::ClickOption(wps->RBtnPIN));
            TE2eKit::Type(wps->EdtPIN, QStringLiteral("12345670"));
            E2E_VERIFY(wps->BtnNext->isEnabled());
        }
        return true;
    case Page::ClientWireless:
    case Page::WpsPinClient: {
        E2E_VERIFY(Kit.KeepModeTo(QStringLiteral("FrameSiteSurvey1")));
        E2E_COMPARE(SurveyRowsAfterScan(), AccessPointCount);
        auto* survey = static_cast<TFrameSiteSurvey*>(Kit.Page());
        TE2eKit::ClickRow(survey->SurveyList, 0);
        if (page == Page::ClientWireless) {
            Kit.Click(survey->BtnNext);
            E2E_VERIFY(ThroughProfile());
            return true;
        }
        Kit.Click(survey->BtnWPS);
        E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameWPSMethod1")));
        auto* wps = static_cast<TFrameWPSMethod*>(Kit.Page());
        E2E_TRY_COMPARE(wps->EdtPIN->text().size(), 8); // the device's own PIN has arrived
        E2E_VERIFY(TE2eKit::ClickOption(wps->RBtnPIN));
        E2E_VERIFY(wps->BtnNext->isEnabled());
        return true;
    }
    case Page::Survey:
        E2E_VERIFY(Kit.KeepModeTo(QStringLiteral("FrameSiteSurvey1"))); // the scan starts as the page opens
        return true;
    }
    return true;
}

QWidget* TestE2eFailureMatrix::ActingPage() const
{
    if (auto* profile = qobject_cast<TFrameWlProfile*>(Kit.Page()))
        return profile->CurrentSubPage;
    return Kit.Page();
}

void TestE2eFailureMatrix::Send(Page page)
{
    if (page != Page::Survey)
        TE2eKit::Click(ActingPage()->findChild<QWidget*>(QStringLiteral("BtnNext"))); // returns when the dialog has closed
}

void TestE2eFailureMatrix::pageMeetsFault()
{
    QFETCH(Page, page);
    QFETCH(QString, kind);
    QFETCH(QStringList, device);
    QFETCH(QString, next);
    QFETCH(Outcome, outcome);
    QFETCH(int, sends);
    QFETCH(bool, refresh);
    QFETCH(QString, skip);
    QFETCH(QStringList, state);
    QFETCH(Fault, fault);
    if (!skip.isEmpty())
        QSKIP(qPrintable(skip));
    QVERIFY(Kit.StartDevices(device));
    const QString sent = QStringLiteral("kind=") + kind;
    int surveyRowsAfterRefresh = -1;
    Kit.RunWizard([&] {
        QVERIFY(WalkTo(page));
        const QString pageName = Kit.PageName();
        QWidget* acting = ActingPage();
        Kit.Dialogs->Records.clear();
        Send(page);
        int rows = -1;
        if (page == Page::Survey)
            rows = SurveyRowsAfterScan();
        else if (outcome == Outcome::Forward)
            QVERIFY2(Kit.WaitForPage(next), qPrintable(Kit.PageName()));
        // The page has given up or finished: nothing more may go out (the
        // survey page after a mode switch scans on its own).
        if (outcome != Outcome::Forward || next != QStringLiteral("FrameSiteSurvey1")) {
            QVERIFY(Kit.WaitForEngineIdle());
            const qsizetype requestsThen = Kit.DeviceA->LogLines().size();
            QTest::qWait(QuietWindowMs());
            QCOMPARE(Kit.DeviceA->LogLines().mid(requestsThen), QStringList());
        }
        QVERIFY(!TE2eKit::ProgressOnScreen());
        QCOMPARE(TE2eKit::WizardWindowsOnScreen(), 1);
        switch (outcome) {
        case Outcome::Forward:
            QVERIFY(Kit.Dialogs->Records.isEmpty());
            QCOMPARE(Kit.PageName(), next);
            return;
        case Outcome::Error:
            QCOMPARE(Kit.Dialogs->Records.size(), 1);
            QCOMPARE(Kit.Dialogs->Records[0].Text, ConnectError);
            break;
        case Outcome::EmptyList:
        case Outcome::FullList:
            QVERIFY(Kit.Dialogs->Records.isEmpty());
            QCOMPARE(rows, outcome == Outcome::FullList ? AccessPointCount : 0);
            break;
        }
        // Still on the page, which the user can use again.
        QCOMPARE(Kit.PageName(), pageName);
        QCOMPARE(ActingPage(), acting);
        // the survey's Next waits for a chosen row; Refresh scans again
        const char* again = page == Page::Survey ? "BtnRefresh" : "BtnNext";
        for (const char* button : {again, "BtnBack"}) {
            auto* control = acting->findChild<QWidget*>(QString::fromLatin1(button));
            QVERIFY2(control && control->isVisible() && control->isEnabled(), button);
        }
        if (refresh) {
            QVERIFY(Kit.Click("BtnRefresh")); // logs in first when the session has ended
            QTRY_COMPARE(TE2eKit::Requests(*Kit.DeviceA, sent).size(), sends);
            surveyRowsAfterRefresh = SurveyRowsAfterScan();
            return;
        }
        Kit.Click(acting->findChild<QWidget*>(QStringLiteral("BtnBack")));
        QTRY_VERIFY(Kit.PageName() != pageName || ActingPage() != acting);
    });
    QCOMPARE(TE2eKit::Requests(*Kit.DeviceA, sent).size(), sends);
    if (refresh)
        QCOMPARE(surveyRowsAfterRefresh, AccessPointCount);
    // The device itself: changed when the page says so, untouched when it refused.
    if (!state.isEmpty() && (outcome == Outcome::Forward || fault == Fault::Refused))
        QCOMPARE(TE2eKit::DeviceState(*Kit.DeviceA).value(state[0]), outcome == Outcome::Forward ? state[2] : state[1]);
}

QTEST_MAIN(TestE2eFailureMatrix)
#include "tst_E2eFailureMatrix.moc"
