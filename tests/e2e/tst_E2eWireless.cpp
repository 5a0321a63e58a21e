// The manual wireless set-up end to end, driven through the real windows
// in-process against kva-devsim in the private test network: SSID, wireless
// mode, security and key typed and chosen as a user does, then Configure.
// kva-devsim's request log must hold the settings byte for byte. Started
// anywhere but inside tests/netns/kva-netns, it skips.
#include "Dialogs.h"
#include "GlobalVar.h"
#include "PrivateNetwork.h"
#include "StartUp.h"
#include "TFormAutorun.h"
#include "TFormMain.h"
#include "TFrameDevList.h"
#include "TFramePassword.h"
#include "TFrameSetWlMethod.h"
#include "TFrameWlProfConfirm.h"
#include "TFrameWlProfPSK.h"
#include "TFrameWlProfSSID.h"
#include "TFrameWlProfSecurity.h"
#include "TFrameWlProfWEP.h"
#include "TFrameWlProfWlMode.h"
#include "TFrameWlProfile.h"
#include "TEllipsisLabel.h"
#include "TSortListView.h"
#include "TTrifaceBtn.h"
#include "Timeouts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
const QString MacA = QStringLiteral("02:4B:56:41:10:01");
constexpr double TimeScale = 0.05; // the settle pause after Configure too
constexpr int LongWaitMs = 20000;  // only ever reached when something is wrong

struct Security {
    int Code;
    int KeyLength; // WEP: 0 = 64 bit, 1 = 128 bit
    int Auth;      // WEP authentication code
    QString Key;
};
}
Q_DECLARE_METATYPE(Security)

class TestE2eWireless : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void configureAccessPoint_data();
    void configureAccessPoint();

private:
    TFormAutorun* Autorun() const { return m_StartUp->Autorun.get(); }
    TFormMain* Main() const { return m_StartUp->Main.get(); }
    template <typename T>
    T* Page(const char* name) const { return Main()->findChild<T*>(QString::fromLatin1(name)); }
    QString PageName() const { return Main()->CurrentPage ? Main()->CurrentPage->objectName() : QString(); }
    TFrameWlProfile* Profile() const { return Page<TFrameWlProfile>("FrameWlProfile1"); }
    QString SubPageName() const
    {
        return Profile()->CurrentSubPage ? Profile()->CurrentSubPage->objectName() : QString();
    }
    static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Picks the item carrying `code` with the keyboard, as a user does.
    static void Choose(QComboBox* combo, int code)
    {
        QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentData().toInt() != code && combo->currentIndex() + 1 < combo->count())
            QTest::keyClick(combo, Qt::Key_Down);
    }
    void RunWizard(const std::function<void()>& steps);
    // Launcher to the logged-in device, then the wireless method page as
    // after the IP steps.
    void ToWirelessMethod();
    QString SentSettings() const;

    std::unique_ptr<TStartUp> m_StartUp;
    std::unique_ptr<TDialogRecorder> m_Dialogs;
    std::unique_ptr<CDevsimProcess> m_Device;
};

void TestE2eWireless::initTestCase()
{
    QString why;
    if (!InsidePrivateNetwork(&why))
        QSKIP(qPrintable("refusing to open the protocol's sockets: " + why));
    Timeouts::SetTestScale(TimeScale);
    TStartUp services;
    services.InitApplication();
}

void TestE2eWireless::init()
{
    g_Var.LoadSettings(KVA_BIN_DIR "/kva-setup");
    m_Dialogs = std::make_unique<TDialogRecorder>();
    m_StartUp = std::make_unique<TStartUp>();
    m_StartUp->CreateWindows();
    Autorun()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Autorun()));
    m_Device = std::make_unique<CDevsimProcess>();
    QString error;
    QVERIFY2(m_Device->Start({"--mac", MacA, "--mode", "ap", "--ssid", "Living Room"}, &error), qPrintable(error));
}

void TestE2eWireless::cleanup()
{
    m_StartUp.reset();
    m_Dialogs.reset();
    m_Device.reset();
}

void TestE2eWireless::RunWizard(const std::function<void()>& steps)
{
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, steps] {
        if (QApplication::activeModalWidget() != Main())
            return;
        poll->deleteLater();
        poll->disconnect();
        steps();
        if (Main()->isVisible())
            Main()->done(2);
    });
    poll->start(10);
    Click(Autorun()->BtnSetupWizard); // returns when the wizard closes
}

void TestE2eWireless::ToWirelessMethod()
{
    QTRY_COMPARE(PageName(), QStringLiteral("FrameLicense1"));
    Click(Main()->CurrentPage->findChild<QCheckBox*>(QStringLiteral("ChkAccept")));
    for (const char* next : {"FrameTutorial1", "FrameTutorial21", "FrameDevList1"}) {
        Click(Main()->CurrentPage->findChild<TTrifaceBtn*>(QStringLiteral("BtnNext")));
        QTRY_COMPARE(PageName(), QString::fromLatin1(next));
    }
    TFrameDevList* list = Page<TFrameDevList>("FrameDevList1");
    QTRY_VERIFY_WITH_TIMEOUT(list->LvDevList->topLevelItemCount() == 1 && list->BtnRefresh->isEnabled(), LongWaitMs);
    TSortListView* view = list->LvDevList;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
    Click(list->BtnCfg);
    QTRY_COMPARE(PageName(), QStringLiteral("FramePassword1"));
    Click(Page<TFramePassword>("FramePassword1")->BtnLogin); // returns when logged in
    QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_AP));
    QVERIFY(m_Dialogs->Records.isEmpty());
    // Its forward command, relayed by the launcher, finds no mode page here.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::sendPostedEvents();
    QCOMPARE(PageName(), QStringLiteral("FramePassword1"));
    // The mode and IP pages lie between; the wizard window then starts the
    // wireless stage from the configuration just read.
    g_Var.ConfigStage = 1;
    g_Var.NewIp = g_Var.CurIp;
    g_Var.NewWl = g_Var.CurWl;
    Main()->ShowPage(Page<TFrameBase>("FrameSetWlMethod1"), PAGE_FORWARD, 0);
    QCOMPARE(PageName(), QStringLiteral("FrameSetWlMethod1"));
}

QString TestE2eWireless::SentSettings() const
{
    const QStringList lines = m_Device->LogLines().filter(QStringLiteral(" SET_CONFIG kind=set-wl "));
    if (lines.size() != 1)
        return QStringLiteral("<%1 wireless setting requests>").arg(lines.size());
    return lines[0].section(QStringLiteral(" answer=reply "), 1);
}

void TestE2eWireless::configureAccessPoint_data()
{
    QTest::addColumn<Security>("security");
    QTest::addColumn<QString>("items"); // after SSID, channel 0 (so no extension channel) and mode 9
    QTest::newRow("wpa-psk") << Security{2, 0, 0, "correct horse battery"}
                             << "60:01:02 68:01:02 69:01:02 6A:15:636F727265637420686F7273652062617474657279";
    QTest::newRow("wep 128 hex shared") << Security{1, 1, 1, "0123456789ABCDEF0123456789"}
                                        << "60:01:01 61:01:01 63:1A:"
                                           "3031323334353637383941424344454630313233343536373839 67:01:00";
    QTest::newRow("none") << Security{0, 0, 0, QString()} << "60:01:00";
}

void TestE2eWireless::configureAccessPoint()
{
    QFETCH(Security, security);
    QFETCH(QString, items);
    RunWizard([&] {
        ToWirelessMethod();
        auto* method = Page<TFrameSetWlMethod>("FrameSetWlMethod1");
        QVERIFY(method->RBtnManual->isChecked());
        Click(method->BtnNext);
        QTRY_COMPARE(PageName(), QStringLiteral("FrameWlProfile1"));
        TFrameWlProfile* p = Profile();
        QCOMPARE(SubPageName(), QStringLiteral("FrameWlProfSSID1"));
        QCOMPARE(p->FrameWlProfSSID1->EdtSSID->text(), QStringLiteral("Living Room"));
        Type(p->FrameWlProfSSID1->EdtSSID, QStringLiteral("Home & Co"));
        Click(p->FrameWlProfSSID1->BtnNext);
        QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfWlMode1"));
        Choose(p->FrameWlProfWlMode1->CmbMode, 9);
        Click(p->FrameWlProfWlMode1->BtnNext);
        QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfSecurity1"));
        Choose(p->FrameWlProfSecurity1->CmbSecurity, security.Code);
        Click(p->FrameWlProfSecurity1->BtnNext);
        if (security.Code == 1) {
            QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfWEP1"));
            TFrameWlProfWEP* wep = p->FrameWlProfWEP1;
            Choose(wep->CmbWEP, security.KeyLength);
            Type(wep->EdtKey1, security.Key);
            Choose(wep->CmbAuthen, security.Auth);
            Click(wep->BtnNext);
        } else if (security.Code == 2) {
            QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfPSK1"));
            Type(p->FrameWlProfPSK1->EdtPassphrase, security.Key);
            Click(p->FrameWlProfPSK1->BtnNext);
        }
        QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfConfirm1"));
        TFrameWlProfConfirm* confirm = p->FrameWlProfConfirm1;
        QCOMPARE(confirm->LblSSID->text(), QStringLiteral("Home & Co"));
        QCOMPARE(confirm->BtnNext->text(), QStringLiteral("Configure"));
        Click(confirm->BtnNext); // returns when the progress dialog has closed
        QVERIFY(m_Dialogs->Records.isEmpty());
        QTRY_COMPARE(PageName(), QStringLiteral("FrameSuccess1"));
    });
    // SSID "Home & Co", STD_CH 0 and no EXT_CH, mode 9, then the security items.
    QCOMPARE(SentSettings(), "50:09:486F6D65202620436F 53:01:00 54:01:09 " + items);
    // Read back after the change.
    const QStringList log = m_Device->LogLines();
    QVERIFY(log.size() >= 2);
    QVERIFY(log.last().contains(QStringLiteral(" GET_CONFIG ")));
}

QTEST_MAIN(TestE2eWireless)
#include "tst_E2eWireless.moc"
