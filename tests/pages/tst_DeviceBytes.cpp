// SSIDs and keys are bytes. What the device reported, or the survey listed,
// shows by its Latin-1 reading where it is not UTF-8, and the profile pages
// store it for sending byte for byte unless the user edits it; an edited
// text is stored as UTF-8. The summary shows what is stored.
#include "Dialogs.h"
#include "TEllipsisLabel.h"
#include "TextUtil.h"
#include "WlProfileKit.h"

#include <QLabel>
#include <QTest>

namespace {
template <std::size_t N>
void SetField(char (&field)[N], const QByteArray& bytes)
{
    CopyText(field, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}
}

class TestDeviceBytes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ssid_data();
    void ssid();
    void wepKey_data();
    void wepKey();
    void passphrase_data();
    void passphrase();

private:
    std::unique_ptr<TWlProfileFixture> F;
    TFrameWlProfile* P() const { return F->Profile(); }
};

void TestDeviceBytes::init() { F = std::make_unique<TWlProfileFixture>(); }

void TestDeviceBytes::cleanup() { F.reset(); }

void TestDeviceBytes::ssid_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("reported"); // the device's SSID, or the survey's in client mode
    QTest::addColumn<QString>("added");       // typed at the end; empty: kept as shown
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    const QByteArray maison("Caf\xE9 \xC0 la maison");
    QTest::newRow("device name not UTF-8, kept")
        << int(DEVICE_AP) << maison << "" << QString::fromUtf8("Caf\u00e9 \u00c0 la maison") << maison;
    QTest::newRow("device name not UTF-8, edited")
        << int(DEVICE_AP) << maison << "!" << QString::fromUtf8("Caf\u00e9 \u00c0 la maison")
        << QByteArray("Caf\xC3\xA9 \xC3\x80 la maison!");
    QTest::newRow("survey name not UTF-8, kept") << int(DEVICE_WBRIDGE) << QByteArray("Caf\xE9-Net") << ""
                                                 << QString::fromUtf8("Caf\u00e9-Net") << QByteArray("Caf\xE9-Net");
    QTest::newRow("UTF-8 name, kept") << int(DEVICE_AP) << QByteArray("Caf\xC3\xA9") << ""
                                      << QString::fromUtf8("Caf\u00e9") << QByteArray("Caf\xC3\xA9");
    QTest::newRow("UTF-8 cut short, kept") << int(DEVICE_WBRIDGE) << QByteArray("Caf\xC3") << ""
                                           << QString::fromUtf8("Caf\u00c3") << QByteArray("Caf\xC3");
    // One character per byte: 32 of them are 32 bytes, not cut to 16.
    QTest::newRow("32 bytes not UTF-8, kept whole")
        << int(DEVICE_AP) << QByteArray(32, '\xE9') << "" << QString(32, QChar(0xE9)) << QByteArray(32, '\xE9');
}

void TestDeviceBytes::ssid()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, reported);
    QFETCH(QString, added);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    g_Var.DeviceMode = mode;
    if (mode == DEVICE_AP)
        SetField(g_Var.NewWl.WL_SSID, reported); // as the address steps copied it from the device
    else
        SetField(g_Var.SelectedAp.Ssid, reported);
    F->CreateWlWizard();
    F->EnterProfile();
    QLineEdit* edit = P()->FrameWlProfSSID1->EdtSSID;
    QCOMPARE(edit->text(), shown);
    edit->end(false);
    edit->insert(added);
    F->Next();
    F->Next();
    SelectComboByCode(P()->FrameWlProfSecurity1->CmbSecurity, 0);
    F->Next();
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
    QCOMPARE(FieldBytes(g_Var.NewWl.WL_SSID), stored);
    QCOMPARE(P()->FrameWlProfConfirm1->LblSSID->text(), shown + added);
}

void TestDeviceBytes::wepKey_data()
{
    QTest::addColumn<int>("length"); // 0 = 64 bit, 1 = 128 bit
    QTest::addColumn<QByteArray>("reported");
    QTest::addColumn<QString>("typed"); // empty: kept as shown
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored"); // empty: refused, nothing stored
    const QByteArray key64("ab\xE9" "de");
    const QByteArray key128("\xC0" "bcdefghijklm");
    QTest::newRow("64 text key not UTF-8, kept")
        << 0 << key64 << "" << QString::fromUtf8("ab\u00e9de") << key64;
    QTest::newRow("128 text key not UTF-8, kept")
        << 1 << key128 << "" << QString::fromUtf8("\u00c0bcdefghijklm") << key128;
    QTest::newRow("edited to other ascii") << 0 << key64 << "abcde" << QString::fromUtf8("ab\u00e9de")
                                           << QByteArray("abcde");
    // Typed, it would be 6 bytes: refused as before.
    QTest::newRow("edited, not ascii") << 0 << key64 << QString::fromUtf8("ab\u00e9df")
                                       << QString::fromUtf8("ab\u00e9de") << QByteArray();
}

void TestDeviceBytes::wepKey()
{
    QFETCH(int, length);
    QFETCH(QByteArray, reported);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    g_Var.NewWl.WL_WEPKEY_LEN = length;
    SetField(g_Var.NewWl.WL_WEPKEY, reported);
    F->CreateWlWizard();
    F->EnterProfile();
    F->ToKeyPage(QStringLiteral("Home"), 9, 1);
    QLineEdit* edit = P()->FrameWlProfWEP1->EdtKey1;
    QCOMPARE(edit->text(), shown);
    if (!typed.isEmpty())
        edit->setText(typed);
    TDialogRecorder dialogs;
    F->Next();
    QCOMPARE(dialogs.Records.size(), stored.isEmpty() ? 1 : 0);
    QCOMPARE(FieldBytes(g_Var.NewWl.WL_WEPKEY), stored.isEmpty() ? reported : stored);
    if (!stored.isEmpty())
        QCOMPARE(P()->FrameWlProfConfirm1->LblInfo3->text(), typed.isEmpty() ? shown : typed);
}

void TestDeviceBytes::passphrase_data()
{
    QTest::addColumn<QByteArray>("reported");
    QTest::addColumn<QString>("added"); // typed at the end; empty: kept as shown
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored"); // empty: refused, nothing stored
    const QByteArray latin("mot de passe \xE9t\xE9");
    const QByteArray utf8("caf\xC3\xA9 au lait");
    QTest::newRow("not UTF-8, kept") << latin << "" << QString::fromUtf8("mot de passe \u00e9t\u00e9") << latin;
    QTest::newRow("UTF-8, kept") << utf8 << "" << QString::fromUtf8("caf\u00e9 au lait") << utf8;
    // Typed, a character beyond ascii is refused as before.
    QTest::newRow("not UTF-8, edited") << latin << "!" << QString::fromUtf8("mot de passe \u00e9t\u00e9")
                                       << QByteArray();
}

void TestDeviceBytes::passphrase()
{
    QFETCH(QByteArray, reported);
    QFETCH(QString, added);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    SetField(g_Var.NewWl.WL_WPA_PSK, reported);
    F->CreateWlWizard();
    F->EnterProfile();
    F->ToKeyPage(QStringLiteral("Home"), 9, 2);
    QLineEdit* edit = P()->FrameWlProfPSK1->EdtPassphrase;
    QCOMPARE(edit->text(), shown);
    edit->end(false);
    edit->insert(added);
    TDialogRecorder dialogs;
    F->Next();
    QCOMPARE(dialogs.Records.size(), stored.isEmpty() ? 1 : 0);
    QCOMPARE(FieldBytes(g_Var.NewWl.WL_WPA_PSK), stored.isEmpty() ? reported : stored);
    if (!stored.isEmpty())
        QCOMPARE(P()->FrameWlProfConfirm1->LblInfo3->text(), shown);
}

QTEST_MAIN(TestDeviceBytes)
#include "tst_DeviceBytes.moc"
