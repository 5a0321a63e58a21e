// The manual wireless set-up end to end, driven through the real windows
// in-process against kva-devsim in the private test network: SSID, wireless
// mode, security and key typed and chosen as a user does, then Configure.
// kva-devsim's request log must hold the settings byte for byte. Started
// anywhere but inside tests/netns/kva-netns, it skips.
#include "E2eKit.h"
#include "TEllipsisLabel.h"
#include "TFrameSetWlMethod.h"
#include "TFrameWlProfConfirm.h"
#include "TFrameWlProfPSK.h"
#include "TFrameWlProfSSID.h"
#include "TFrameWlProfSecurity.h"
#include "TFrameWlProfWEP.h"
#include "TFrameWlProfWlMode.h"
#include "TFrameWlProfile.h"

#include <QComboBox>
#include <QRadioButton>

namespace {
const QString MacA = QStringLiteral("02:4B:56:41:10:01");

struct Security {
    int Code;
    int KeyLength; // WEP: 0 = 64 bit, 1 = 128 bit
    int Auth;      // WEP authentication code
    QString Key;
};
}
Q_DECLARE_METATYPE(Security)

class TestE2eWireless : public TE2eTest {
    Q_OBJECT
private slots:
    void configureAccessPoint_data();
    void configureAccessPoint();

private:
    TFrameWlProfile* Profile() const { return Kit.Find<TFrameWlProfile>("FrameWlProfile1", Kit.Main()); }
    QString SubPageName() const
    {
        return Profile()->CurrentSubPage ? Profile()->CurrentSubPage->objectName() : QString();
    }
    // Picks the item carrying `code` with the keyboard, as a user does.
    static void Choose(QComboBox* combo, int code)
    {
        QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentData().toInt() != code && combo->currentIndex() + 1 < combo->count())
            QTest::keyClick(combo, Qt::Key_Down);
    }
    // Launcher to the logged-in device, then the wireless method page as
    // after the IP steps.
    void ToWirelessMethod();
};

void TestE2eWireless::ToWirelessMethod()
{
    QVERIFY(Kit.StartDevices({"--mac", MacA, "--mode", "ap", "--ssid", "Living Room"}));
    Kit.GoToDeviceList();
    Kit.SelectDevice(MacA);
    Kit.Click(Kit.DevList()->BtnCfg);
    QVERIFY(Kit.WaitForPage(QStringLiteral("FramePassword1")));
    Kit.Login(QStringLiteral("qemtu"));
    QVERIFY(Kit.WaitForPage(QStringLiteral("FrameWlModeSel1")));
    QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_AP));
    Kit.Click("BtnNext"); // keeps the access-point mode
    QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
    Kit.Click("BtnNext"); // "Configure": an automatic address, then the wireless stage
    QVERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
    QVERIFY(Kit.Dialogs->Records.isEmpty());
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
    Kit.RunWizard([&] {
        ToWirelessMethod();
        auto* method = Kit.Find<TFrameSetWlMethod>("FrameSetWlMethod1", Kit.Main());
        QVERIFY(method->RBtnManual->isChecked());
        Kit.Click(method->BtnNext);
        QTRY_COMPARE(Kit.PageName(), QStringLiteral("FrameWlProfile1"));
        TFrameWlProfile* p = Profile();
        QCOMPARE(SubPageName(), QStringLiteral("FrameWlProfSSID1"));
        QCOMPARE(p->FrameWlProfSSID1->EdtSSID->text(), QStringLiteral("Living Room"));
        Kit.Type(p->FrameWlProfSSID1->EdtSSID, QStringLiteral("Home & Co"));
        Kit.Click(p->FrameWlProfSSID1->BtnNext);
        QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfWlMode1"));
        Choose(p->FrameWlProfWlMode1->CmbMode, 9);
        Kit.Click(p->FrameWlProfWlMode1->BtnNext);
        QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfSecurity1"));
        Choose(p->FrameWlProfSecurity1->CmbSecurity, security.Code);
        Kit.Click(p->FrameWlProfSecurity1->BtnNext);
        if (security.Code == 1) {
            QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfWEP1"));
            TFrameWlProfWEP* wep = p->FrameWlProfWEP1;
            Choose(wep->CmbWEP, security.KeyLength);
            Kit.Type(wep->EdtKey1, security.Key);
            Choose(wep->CmbAuthen, security.Auth);
            Kit.Click(wep->BtnNext);
        } else if (security.Code == 2) {
            QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfPSK1"));
            Kit.Type(p->FrameWlProfPSK1->EdtPassphrase, security.Key);
            Kit.Click(p->FrameWlProfPSK1->BtnNext);
        }
        QTRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfConfirm1"));
        TFrameWlProfConfirm* confirm = p->FrameWlProfConfirm1;
        QCOMPARE(confirm->LblSSID->text(), QStringLiteral("Home & Co"));
        QCOMPARE(confirm->BtnNext->text(), QStringLiteral("Configure"));
        Kit.Click(confirm->BtnNext); // returns when the progress dialog has closed
        QVERIFY(Kit.Dialogs->Records.isEmpty());
        QTRY_COMPARE(Kit.PageName(), QStringLiteral("FrameSuccess1"));
    });
    // SSID "Home & Co", STD_CH 0 and no EXT_CH, mode 9, then the security items.
    const QStringList sent = Kit.Requests(*Kit.DeviceA, QStringLiteral("kind=set-wl"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].section(QStringLiteral(" answer=reply "), 1),
             "50:09:486F6D65202620436F 53:01:00 54:01:09 " + items);
    // Read back after the change.
    const QStringList log = Kit.DeviceA->LogLines();
    QVERIFY(log.last().contains(QStringLiteral(" GET_CONFIG ")));
}

QTEST_MAIN(TestE2eWireless)
#include "tst_E2eWireless.moc"
