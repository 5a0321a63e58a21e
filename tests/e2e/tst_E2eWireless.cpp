// The manual wireless set-up end to end, driven through the real windows
// in-process against kva-devsim in the private test network: SSID, wireless
// mode, security and key typed and chosen as a user does, then Configure.
// kva-devsim's request log must hold the settings byte for byte. Started
// anywhere but inside tests/netns/kva-netns, it skips.
#include "E2eProfile.h"
#include "TFrameSetWlMethod.h"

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
    TE2eProfile Steps{Kit};
    // Launcher to the logged-in device, then the wireless method page as
    // after the IP steps.
    [[nodiscard]] bool ToWirelessMethod();
};

bool TestE2eWireless::ToWirelessMethod()
{
    E2E_VERIFY(Kit.StartDevices({"--mac", MacA, "--mode", "ap", "--ssid", "Living Room"}));
    E2E_VERIFY(Kit.LogInTo(MacA));
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameWlModeSel1")));
    E2E_COMPARE(g_Var.DeviceMode, int32_t(DEVICE_AP));
    E2E_VERIFY(Kit.Click("BtnNext")); // keeps the access-point mode
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetupMethod1")));
    E2E_VERIFY(Kit.Click("BtnNext")); // "Configure": an automatic address, then the wireless stage
    E2E_VERIFY(Kit.WaitForPage(QStringLiteral("FrameSetWlMethod1")));
    E2E_VERIFY(Kit.Dialogs->Records.isEmpty());
    return true;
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
        QVERIFY(ToWirelessMethod());
        auto* method = Kit.Find<TFrameSetWlMethod>("FrameSetWlMethod1", Kit.Main());
        QVERIFY(method->RBtnManual->isChecked());
        Kit.Click(method->BtnNext);
        QVERIFY(Steps.WalkToConfirm({.ExpectedSsid = "Living Room", .Ssid = "Home & Co", .Security = security.Code,
                                     .KeyLength = security.KeyLength, .Auth = security.Auth, .Key = security.Key}));
        QCOMPARE(Steps.Confirm()->LblSSID->text(), QStringLiteral("Home & Co"));
        QVERIFY(Steps.Send(QStringLiteral("Configure"))); // returns when the progress dialog has closed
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
