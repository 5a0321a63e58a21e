// The wizard end to end, driven as a user drives it: the real windows of
// start-up in-process, found by name and clicked, against kva-devsim in the
// private test network. CTest starts this program only through
// tests/netns/kva-netns; started anywhere else it skips, so that it never
// opens the protocol's sockets on a real network.
#include "E2eKit.h"
#include "TextUtil.h"

namespace {
// The shipped device and a second one of the same model on another subnet:
// its replies reach the PC only because they are broadcast.
const QString DeviceName = QStringLiteral("KVA-410BRX");
const QString MacA = QStringLiteral("02:4B:56:41:10:01");
const QString MacB = QStringLiteral("02:4B:56:41:10:02");
const QString IpA = QStringLiteral("169.254.1.2");
const QString LoginError = QStringLiteral("Unable to login the deivce.");

QStringList DeviceA(const QStringList& extra = {})
{
    return QStringList{"--name", DeviceName, "--mac", MacA, "--ip-mode", "static", "--lan-ip", "192.168.10.254",
                       "--netmask", "255.255.255.0", "--gateway", "192.168.10.1", "--ssid", "Living Room"} +
           extra;
}

// Every kva-devsim process answers a login it cannot read with result 0, and
// before a session the engine takes the first login reply from any device:
// the second device, in a process of its own, stays out of logins.
QStringList DeviceB() { return {"--name", DeviceName, "--mac", MacB, "--no-reply", "login"}; }

// This process's peak resident memory (kB), and its reset to the present.
qint64 PeakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
bool ResetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
}

class TestE2eWizard : public TE2eTest {
    Q_OBJECT
private slots:
    void findsTwoDevicesAndLogsIn();
    void noDeviceAnswers();
    void deviceSilentAfterLogin();
    void backKeepsListForwardSearchesAgain();
    void floodedLanStillFindsAndLogsIn();

private:
    TFrameDevList* DevList() const { return Kit.DevList(); }
    TFramePassword* Password() const { return Kit.Password(); }
    QString PageName() const { return Kit.PageName(); }
    QStringList Rows() const;
    static int Requests(const CDevsimProcess& device, const QString& op)
    {
        return int(TE2eKit::Requests(device, op).size());
    }

};

QStringList TestE2eWizard::Rows() const
{
    QStringList rows;
    for (int i = 0; i < DevList()->LvDevList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = DevList()->LvDevList->topLevelItem(i);
        rows << item->text(0) + QLatin1Char(' ') + item->text(1);
    }
    rows.sort();
    return rows;
}

// Launcher, licence, tutorials; the list finds the device beside the PC and
// the one on another subnet; a wrong password is refused and the page
// stays; the right one logs in, reads the configuration and goes forward.
void TestE2eWizard::findsTwoDevicesAndLogsIn()
{
    QVERIFY(Kit.StartDevices(DeviceA(), DeviceB()));

    Kit.RunWizard([this] {
        QVERIFY(Kit.GoToDeviceList());
        QCOMPARE(Rows(), QStringList({DeviceName + ' ' + MacA, DeviceName + ' ' + MacB}));
        QVERIFY(!DevList()->BtnCfg->isEnabled());
        for (int i = 0; i < 2; ++i) {
            const DeviceRecord* record = TFrameDevList::ItemRecord(DevList()->LvDevList->topLevelItem(i));
            QVERIFY(record);
            const bool b = MacToText(record->DeviceMac) == MacB;
            QCOMPARE(IpToText(record->DeviceIp), b ? E2e::OtherSubnetIp : IpA);
            QCOMPARE(IpToText(record->LocalIp), E2e::PcIp);
            QCOMPARE(IpToText(record->LocalMask), QStringLiteral("255.255.255.0"));
            QCOMPARE((record->DeviceIp & record->LocalMask) != (record->LocalIp & record->LocalMask), b);
        }

        QVERIFY(Kit.SelectDevice(MacA));
        QVERIFY(DevList()->BtnCfg->isEnabled());
        Kit.Click(DevList()->BtnCfg);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FramePassword1")));
        QCOMPARE(MacToText(g_Var.Device.DeviceMac), MacA);
        QCOMPARE(Password()->EdtPassword->text(), QStringLiteral("qemtu"));
        QCOMPARE(Password()->LbDefPswd->text(), QStringLiteral("( default password : qemtu )"));

        Kit.Login(QStringLiteral("letmein"));
        QCOMPARE(Kit.Dialogs->Records.size(), 1);
        QCOMPARE(Kit.Dialogs->Records[0].Text, LoginError);
        QCOMPARE(Kit.Dialogs->Records[0].Title, QStringLiteral("KVA-410BRX Setup Wizard"));
        QCOMPARE(PageName(), QStringLiteral("FramePassword1"));
        QVERIFY(Kit.DeviceA->WaitForLogLine(QStringLiteral(" op=1 LOGIN .* answer=refused")));
        QCOMPARE(Password()->EdtPassword->text(), QStringLiteral("letmein"));

        Kit.Commands.clear();
        const int warnings = Kit.FactoryPasswordWarnings;
        Kit.Login(QStringLiteral("qemtu"));
        QCOMPARE(Kit.Dialogs->Records.size(), 1);
        QCOMPARE(Kit.FactoryPasswordWarnings, warnings + 1); // anyone on the LAN can change it until changed
        QTRY_COMPARE(Kit.Commands, QList<WPARAM>{WIZ_NEXT});
        QCOMPARE(g_Var.Password, QStringLiteral("qemtu"));
        QCOMPARE(g_Var.CurIp.IP_MODE, 0);
        QCOMPARE(IpToText(g_Var.CurIp.LAN_IP), QStringLiteral("192.168.10.254"));
        QCOMPARE(IpToText(g_Var.CurIp.LAN_GATEWAY), QStringLiteral("192.168.10.1"));
        QCOMPARE(FieldQText(g_Var.CurWl.WL_SSID), QStringLiteral("Living Room"));
        QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_AP));
    });
    // one configuration read by the login page (the mode page then asks for the mode)
    QCOMPARE(Requests(*Kit.DeviceA, QStringLiteral("kind=get-config")), 1);
}

void TestE2eWizard::noDeviceAnswers()
{
    Kit.RunWizard([this] {
        QVERIFY(Kit.GoToDeviceList());
        QCOMPARE(DevList()->LvDevList->topLevelItemCount(), 0);
        QVERIFY(!DevList()->BtnCfg->isEnabled());
        Kit.Click(DevList()->BtnRefresh);
        QVERIFY(DevList()->PlSearch->isVisible());
        QVERIFY(!DevList()->BtnRefresh->isEnabled());
        QVERIFY(Kit.WaitForSearchEnd());
        QCOMPARE(DevList()->LvDevList->topLevelItemCount(), 0);
        QVERIFY(!DevList()->BtnCfg->isEnabled());
        QVERIFY(Kit.Dialogs->Records.isEmpty());
    });
}

// The login is accepted, then the device answers nothing more: the
// configuration read times out with the login message and the page stays.
void TestE2eWizard::deviceSilentAfterLogin()
{
    QVERIFY(Kit.StartDevices(DeviceA({"--no-reply", "get-config"})));
    Kit.RunWizard([this] {
        QVERIFY(Kit.GoToDeviceList());
        QVERIFY(Kit.SelectDevice(MacA));
        Kit.Click(DevList()->BtnCfg);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FramePassword1")));
        Kit.Commands.clear();
        Kit.Login(QStringLiteral("qemtu"));
        QVERIFY(Kit.DeviceA->WaitForLogLine(QStringLiteral(" op=1 LOGIN .* answer=reply")));
        QVERIFY(Kit.DeviceA->WaitForLogLine(QStringLiteral(" op=3 GET_CONFIG .* answer=none:option")));
        QCOMPARE(Kit.Dialogs->Records.size(), 1);
        QCOMPARE(Kit.Dialogs->Records[0].Text, LoginError);
        QCOMPARE(PageName(), QStringLiteral("FramePassword1"));
        QTest::qWait(50);
        QVERIFY(Kit.Commands.isEmpty());
    });
}

void TestE2eWizard::backKeepsListForwardSearchesAgain()
{
    QVERIFY(Kit.StartDevices(DeviceA(), DeviceB()));
    Kit.RunWizard([this] {
        QVERIFY(Kit.GoToDeviceList());
        QVERIFY(Kit.SelectDevice(MacB));
        Kit.Click(DevList()->BtnCfg);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FramePassword1")));
        const int searches = Requests(*Kit.DeviceA, QStringLiteral("DISCOVER"));
        QCOMPARE(searches, 1);

        Kit.Click(Password()->BtnBack);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameDevList1")));
        QCOMPARE(Rows().size(), 2);
        QCOMPARE(DevList()->LvDevList->selectedItems().value(0)->text(1), MacB);
        QVERIFY(DevList()->BtnCfg->isEnabled());
        QVERIFY(!DevList()->PlSearch->isVisible());

        Kit.Click(DevList()->BtnBack);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameTutorial21")));
        QVERIFY(Kit.Click("BtnNext"));
        QVERIFY(Kit.WaitForPage(QStringLiteral("FrameDevList1")));
        QVERIFY(DevList()->PlSearch->isVisible());
        QCOMPARE(DevList()->LvDevList->topLevelItemCount(), 0);
        QVERIFY(Kit.WaitForSearchEnd());
        QCOMPARE(Rows().size(), 2);
        QVERIFY(DevList()->LvDevList->selectedItems().isEmpty());
        QCOMPARE(Requests(*Kit.DeviceA, QStringLiteral("DISCOVER")), searches + 1);
    });
}

// A hostile host on the LAN floods the PC all through the search and the
// login: events packed with WPS statuses under the device's own MAC, fake
// discovery replies and malformed datagrams. The device is still listed, the
// login still works, and memory stays near what it was.
void TestE2eWizard::floodedLanStillFindsAndLogsIn()
{
    QVERIFY(Kit.StartDevices(DeviceA()));
    constexpr int FloodRate = 10000;            // datagrams a second
    constexpr int EventBytes = 8192;            // some 1360 WPS statuses an event
    constexpr int SessionCount = 2 * FloodRate; // the burst into the session
    constexpr qint64 GrowthBoundKb = 64 * 1024;
    QVERIFY(ResetPeakResident());
    const qint64 idleKb = PeakResidentKb();
    QVERIFY(idleKb > 0);

    // count 0: until stopped.
    const auto startFlood = [](QProcess& flood, int count) {
        flood.setProcessChannelMode(QProcess::ForwardedChannels);
        flood.start(QStringLiteral("nsenter"),
                    {QStringLiteral("--net=") + qEnvironmentVariable("KVA_NETNS_DEV_NET"), QStringLiteral("--"),
                     QStringLiteral(KVA_LANFLOOD), "--to", E2e::PcIp, "--mac", MacA, "--rate",
                     QString::number(FloodRate), "--count", QString::number(count), "--event-bytes",
                     QString::number(EventBytes)});
        return flood.waitForStarted();
    };
    // Flooding from before the search to after the login, however fast the
    // machine gets there.
    QProcess flood;
    QVERIFY(startFlood(flood, 0));

    Kit.RunWizard([&] {
        QVERIFY(Kit.GoToDeviceList());
        QVERIFY(Kit.SelectDevice(MacA));
        Kit.Click(DevList()->BtnCfg);
        QVERIFY(Kit.WaitForPage(QStringLiteral("FramePassword1")));
        Kit.Commands.clear();
        Kit.Login(QStringLiteral("qemtu"));
        QVERIFY(Kit.Dialogs->Records.isEmpty());
        QTRY_COMPARE(Kit.Commands, QList<WPARAM>{WIZ_NEXT});
        QCOMPARE(FieldQText(g_Var.CurWl.WL_SSID), QStringLiteral("Living Room"));
        QVERIFY2(flood.state() == QProcess::Running, "the flood stopped by itself");
        // A counted burst more into the session it spoofs, sent to its end
        // while the wizard takes it in.
        QProcess burst;
        QVERIFY(startFlood(burst, SessionCount));
        QTRY_VERIFY_WITH_TIMEOUT(burst.state() == QProcess::NotRunning, E2e::LongWaitMs);
        QCOMPARE(burst.exitStatus(), QProcess::NormalExit);
        QCOMPARE(burst.exitCode(), 0);
    });
    QVERIFY2(flood.state() == QProcess::Running, "the flood stopped by itself");
    flood.kill();
    flood.waitForFinished();
    const qint64 growthKb = PeakResidentKb() - idleKb;
    qInfo("peak resident memory %lld kB above the start of the flood", growthKb);
    QVERIFY2(growthKb < GrowthBoundKb, qPrintable(QStringLiteral("grew by %1 kB").arg(growthKb)));
}

QTEST_MAIN(TestE2eWizard)
#include "tst_E2eWizard.moc"
