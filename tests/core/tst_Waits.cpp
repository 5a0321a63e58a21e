// Every page's waits, as the design gives them in milliseconds, written out
// here page by page (not taken from the program's table) and held against
// the table the program uses.
#include "Timeouts.h"
#include <QtTest>

// Checks each page's waits against their designed lengths in milliseconds. The data slot adds one
// row per page and wait, pairing the Timeouts constant the program uses with the number written
// out here. The test slot requires the two to be equal, and also requires Timeouts::WaitMs to
// return that length. A wait used on several pages, such as Login or GetConfig, gets a row on
// each, so every place it is used states its designed value.
class TestWaits : public QObject {
    Q_OBJECT
private slots:
    void designedLengths_data();
    void designedLengths();
};

void TestWaits::designedLengths_data()
{
    using namespace Timeouts;
    QTest::addColumn<unsigned>("used");
    QTest::addColumn<unsigned>("designed");
    // addRow names each row "page: wait", so a failure names the page and the wait directly.
    const auto row = [](const char* page, const char* wait, unsigned used, unsigned designed) {
        QTest::addRow("%s: %s", page, wait) << used << designed;
    };
    row("device list", "search replies", Discover, 4000);
    row("device list", "search ends at the latest", DeviceSearchLimit, 10000);
    row("login", "login", Login, 5000);
    row("login", "configuration read", GetConfig, 15000);
    row("setup method", "automatic address", IpSettingFromMethodPage, 35000);
    // Logout is designed as 0 ms on every page that logs out before its login retry.
    row("setup method", "logout before the login retry", Logout, 0);
    row("setup method", "login retry", Login, 5000);
    row("setup method", "pause before reading back", SettleAfterChange, 3000);
    row("setup method", "read back", GetConfig, 15000);
    row("ip configuration", "static address", IpSettingFromIpPage, 32000);
    row("ip configuration", "logout before the login retry", Logout, 0);
    row("ip configuration", "login retry", Login, 5000);
    row("ip configuration", "pause before reading back", SettleAfterChange, 3000);
    row("ip configuration", "read back", GetConfig, 15000);
    row("confirmation", "wireless settings", WlSetting, 90000);
    row("confirmation", "logout before the login retry", Logout, 0);
    row("confirmation", "login retry", Login, 5000);
    row("confirmation", "pause before reading back", SettleAfterChange, 3000);
    row("confirmation", "read back", GetConfig, 15000);
    row("mode selection", "mode read on entry", GetMode, 3000);
    row("mode selection", "mode change", SetMode, 28000);
    row("mode selection", "login retry", Login, 5000);
    row("mode selection", "read back", GetConfig, 15000);
    row("mode selection", "pause after reading back", SettleAfterChange, 3000);
    row("site survey", "survey", SiteSurvey, 10000);
    row("site survey", "login", Login, 5000);
    row("wps survey dialog", "survey", WpsSiteSurvey, 7000);
    row("wps", "device's own pin", StationGetConfig, 3000);
    row("wps", "start request", WpsStart, 10000);
    row("wps", "logout before the login retry", Logout, 0);
    row("wps", "login retry", Login, 5000);
    row("wps", "run without a final status", WpsRun, 180000);
    row("wps", "idle counts as success within", WpsIdleAfterStart, 100000);
    row("wps", "pause after idle", WpsIdleSettle, 25000);
    row("wps", "pause after configured", WpsConfiguredSettle, 10000);
    row("wps", "read back", GetConfig, 15000);
    row("progress dialog", "tick", ProgressTick, 200);
    // The progress dialog's limit is 1500 ticks of 200 ms, which is 300000 ms.
    row("progress dialog", "gives up after 1500 ticks", ProgressLimit, 1500 * 200);
    row("user guide", "first look for the installer", InstallerFirstCheck, 10000);
    row("user guide", "installer still open", InstallerRecheck, 1000);
}

// The product waits exactly as designed: the table and its unscaled use.
void TestWaits::designedLengths()
{
    QFETCH(unsigned, used);
    QFETCH(unsigned, designed);
    QCOMPARE(used, designed);
    // Both comparisons must hold, on the constant itself and on the value WaitMs derives from it.
    QCOMPARE(Timeouts::WaitMs(used), designed);
}

QTEST_MAIN(TestWaits)
#include "tst_Waits.moc"
