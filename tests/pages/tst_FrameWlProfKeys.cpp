// The WEP and passphrase sub-pages: which keys pass, which message refuses
// the others, what is stored, and the lists' preselections.
#include "Dialogs.h"
#include "TextUtil.h"
#include "WlProfileKit.h"

#include <QLabel>
#include <QTest>

namespace {
// Each message key its own text, so that the test sees which key was read.
const QByteArray Messages = "[Message]\nER_WEPKey=general\nER_WEP64=wep64\nER_WEP64Hex=wep64hex\n"
                            "ER_WEP128=wep128\nER_WEP128Hex=wep128hex\nER_PSKKey=psk\nER_PSKKeyHex=pskhex\n";
// A non-ASCII letter, used to build keys and passphrases that must be refused.
const QString E = QStringLiteral("\u00e9");
}

class TestFrameWlProfKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wepKey_data();
    void wepKey();
    void wepMessageFallsBackToGeneral();
    void wepLengthChangeEmptiesKey();
    void wepAuthentication_data();
    void wepAuthentication();
    void passphrase_data();
    void passphrase();
    void cipherFollowsMode_data();
    void cipherFollowsMode();
    void cipherFromLabelText();
    void clientWpaMode_data();
    void clientWpaMode();

private:
    // Built afresh in init and dropped in cleanup.
    std::unique_ptr<TWlProfileFixture> F;
    // The container on the key page of this security mode.
    void OnKeyPage(int security);
    TFrameWlProfWEP* Wep() const { return F->Profile()->FrameWlProfWEP1; }
    TFrameWlProfPSK* Psk() const { return F->Profile()->FrameWlProfPSK1; }
};

void TestFrameWlProfKeys::init()
{
    F = std::make_unique<TWlProfileFixture>();
    // Written before every test, so a refusal reads back as the short text of the key that
    // produced it.
    F->WriteSettings(Messages);
}

void TestFrameWlProfKeys::cleanup() { F.reset(); }

// Walks to the key page for the given security, with SSID "Home" and wireless mode 9.
void TestFrameWlProfKeys::OnKeyPage(int security)
{
    F->CreateWlWizard();
    F->EnterProfile();
    F->ToKeyPage(QStringLiteral("Home"), 9, security);
}

void TestFrameWlProfKeys::wepKey_data()
{
    QTest::addColumn<int>("length"); // 0 = 64 bit, 1 = 128 bit
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    // A 64-bit key passes as 5 printable ASCII characters or 10 hex digits, in either case. Ten
    // characters that are not all hex draw the hex message; any other refusal draws the length
    // message.
    QTest::newRow("64 text") << 0 << "ab d~" << "";
    QTest::newRow("64 hex") << 0 << "0123456789" << "";
    QTest::newRow("64 hex upper") << 0 << "ABCDEFabcd" << "";
    QTest::newRow("64 empty") << 0 << "" << "wep64";
    QTest::newRow("64 four") << 0 << "abcd" << "wep64";
    QTest::newRow("64 nine") << 0 << "012345678" << "wep64";
    QTest::newRow("64 ten, one not hex") << 0 << "012345678g" << "wep64hex";
    QTest::newRow("64 text not ascii") << 0 << "ab" + E + "de" << "wep64";
    QTest::newRow("64 text control character") << 0 << "ab\tde" << "wep64";
    // A 128-bit key passes as 13 characters or 26 hex digits. Ten hex digits are too short here
    // and draw the length message.
    QTest::newRow("128 text") << 1 << "thirteen char" << "";
    QTest::newRow("128 hex") << 1 << "0123456789abcdef0123456789" << "";
    QTest::newRow("128 twelve") << 1 << "twelve chars" << "wep128";
    QTest::newRow("128 ten hex") << 1 << "0123456789" << "wep128";
    QTest::newRow("128 26, one not hex") << 1 << "0123456789abcdef012345678x" << "wep128hex";
    QTest::newRow("128 text not ascii") << 1 << E.repeated(13) << "wep128";
}

void TestFrameWlProfKeys::wepKey()
{
    QFETCH(int, length);
    QFETCH(QString, key);
    QFETCH(QString, refusal);
    OnKeyPage(1);
    SelectComboByCode(Wep()->CmbWEP, length);
    // Called after selecting, so the page handles the length as a user choice would.
    Wep()->CmbWEPSelect();
    // Authentication 1 is selected so the stored auth mode can be checked below.
    SelectComboByCode(Wep()->CmbAuthen, 1);
    Wep()->EdtKey1->setText(key);
    TDialogRecorder dialogs;
    F->Next();
    // An accepted key moves on to the confirmation and stores the key, the length code and the
    // auth mode. A refused one shows one message titled "KVA", keeps the typed text and stores
    // nothing.
    if (refusal.isEmpty()) {
        QVERIFY(dialogs.Records.isEmpty());
        QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
        QCOMPARE(FieldQText(g_Var.NewWl.WL_WEPKEY), key);
        QCOMPARE(g_Var.NewWl.WL_WEPKEY_LEN, length);
        QCOMPARE(g_Var.NewWl.WL_AUTH_MODE, 1);
        return;
    }
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, refusal);
    QCOMPARE(dialogs.Records[0].Title, QStringLiteral("KVA"));
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfWEP1"));
    QCOMPARE(Wep()->EdtKey1->text(), key);
    QCOMPARE(FieldQText(g_Var.NewWl.WL_WEPKEY), QString());
}

void TestFrameWlProfKeys::wepMessageFallsBackToGeneral()
{
    // Only the general key is present, so the 64-bit length message falls back to its text.
    F->WriteSettings("[Message]\nER_WEPKey=general\n");
    OnKeyPage(1);
    TDialogRecorder dialogs;
    Wep()->EdtKey1->setText(QStringLiteral("abc"));
    F->Next();
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("general"));
    // With empty settings, the second try on the same key shows the built-in text.
    F->WriteSettings(QByteArray());
    F->Next();
    QCOMPARE(dialogs.Records[1].Text, QStringLiteral("You have entered an incorrect WEP key. Please try again."));
}

void TestFrameWlProfKeys::wepLengthChangeEmptiesKey()
{
    // A stored 128-bit key, shown in full with a limit of 26.
    CopyText(g_Var.NewWl.WL_WEPKEY, "0123456789abcdef0123456789");
    g_Var.NewWl.WL_WEPKEY_LEN = 1;
    OnKeyPage(1);
    QCOMPARE(Wep()->EdtKey1->maxLength(), 26);
    QCOMPARE(Wep()->EdtKey1->text(), QStringLiteral("0123456789abcdef0123456789"));
    Wep()->CmbWEP->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, so the signal is raised as a user's choice
    // would raise it.
    emit Wep()->CmbWEP->activated(0);
    QCOMPARE(Wep()->EdtKey1->maxLength(), 10);
    // The shorter length empties the field rather than cutting the key down.
    QVERIFY(Wep()->EdtKey1->text().isEmpty());
}

void TestFrameWlProfKeys::wepAuthentication_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("offered");
    QTest::addColumn<int>("selected");
    // An access point offers codes 0, 1 and 2 and keeps a stored 1. An unknown 9 falls to 2. A
    // client offers 0 and 1 only and starts on 0 whatever is stored.
    QTest::newRow("ap keeps shared") << int(DEVICE_AP) << 1 << QList<int>{0, 1, 2} << 1;
    QTest::newRow("ap unknown is auto") << int(DEVICE_AP) << 9 << QList<int>{0, 1, 2} << 2;
    QTest::newRow("client starts open") << int(DEVICE_WBRIDGE) << 1 << QList<int>{0, 1} << 0;
}

void TestFrameWlProfKeys::wepAuthentication()
{
    QFETCH(int, deviceMode);
    QFETCH(int, stored);
    QFETCH(QList<int>, offered);
    g_Var.DeviceMode = deviceMode;
    g_Var.NewWl.WL_AUTH_MODE = stored;
    g_Var.SelectedAp.Encryption = 1;
    OnKeyPage(1);
    QList<int> codes;
    // Codes come from the item data, not the shown text.
    for (int i = 0; i < Wep()->CmbAuthen->count(); ++i)
        codes << Wep()->CmbAuthen->itemData(i).toInt();
    QCOMPARE(codes, offered);
    QTEST(Wep()->CmbAuthen->currentData().toInt(), "selected");
}

void TestFrameWlProfKeys::passphrase_data()
{
    QTest::addColumn<QString>("passphrase");
    QTest::addColumn<QString>("refusal");
    // 8 to 63 printable ASCII characters pass. Exactly 64 must all be hex. Shorter, non-ASCII or
    // control characters draw the general passphrase message.
    QTest::newRow("empty") << "" << "psk";
    QTest::newRow("7") << "1234567" << "psk";
    QTest::newRow("8") << "12345678" << "";
    QTest::newRow("63") << QString(63, 'x') << "";
    QTest::newRow("64 hex") << QString(64, 'F') << "";
    QTest::newRow("64 not hex") << QString(63, 'F') + "g" << "pskhex";
    QTest::newRow("not ascii") << "p" + E + "sswort" << "psk";
    QTest::newRow("control character") << "pass\tword" << "psk";
}

void TestFrameWlProfKeys::passphrase()
{
    QFETCH(QString, passphrase);
    QFETCH(QString, refusal);
    OnKeyPage(2);
    Psk()->EdtPassphrase->setText(passphrase);
    TDialogRecorder dialogs;
    F->Next();
    if (refusal.isEmpty()) {
        QVERIFY(dialogs.Records.isEmpty());
        QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfConfirm1"));
        QCOMPARE(FieldQText(g_Var.NewWl.WL_WPA_PSK), passphrase);
        return;
    }
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Text, refusal);
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfPSK1"));
    QCOMPARE(Psk()->EdtPassphrase->text(), passphrase);
    QCOMPARE(FieldQText(g_Var.NewWl.WL_WPA_PSK), QString());
}

void TestFrameWlProfKeys::cipherFollowsMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cipher");
    QTest::newRow("wpa only") << 0 << "TKIP" << 0;
    QTest::newRow("wpa2 only") << 1 << "AES" << 1;
    QTest::newRow("either") << 2 << "TKIP and AES" << 2;
}

void TestFrameWlProfKeys::cipherFollowsMode()
{
    QFETCH(int, mode);
    OnKeyPage(2);
    SelectComboByCode(Psk()->CmbWPAMode, mode);
    // Emitted with the current index so the page's handler updates the cipher label.
    emit Psk()->CmbWPAMode->activated(Psk()->CmbWPAMode->currentIndex());
    QTEST(Psk()->LbCipherValue->text(), "shown");
    Psk()->EdtPassphrase->setText(QStringLiteral("correct horse"));
    F->Next();
    // Mode 0 stores cipher 0 (TKIP), 1 stores 1 (AES), 2 stores 2 (both).
    QCOMPARE(g_Var.NewWl.WL_WPA_MODE, mode);
    QTEST(g_Var.NewWl.WL_WPA_CIPHER, "cipher");
}

void TestFrameWlProfKeys::cipherFromLabelText()
{
    // Two cipher labels of the same text: the first that matches decides.
    const QString aes = g_Var.CipherAES;
    // With both labels reading as TKIP, mode 1 shows that text, and cipher 0 is stored: the label
    // text is matched against TKIP first.
    g_Var.CipherAES = g_Var.CipherTKIP;
    OnKeyPage(2);
    SelectComboByCode(Psk()->CmbWPAMode, 1);
    Psk()->CmbWPAModeSelect();
    Psk()->EdtPassphrase->setText(QStringLiteral("correct horse"));
    F->Next();
    // Restored before the checks, so a failed comparison does not leave the global changed for
    // later tests.
    g_Var.CipherAES = aes;
    QCOMPARE(g_Var.NewWl.WL_WPA_MODE, 1);
    QCOMPARE(g_Var.NewWl.WL_WPA_CIPHER, 0);
}

void TestFrameWlProfKeys::clientWpaMode_data()
{
    QTest::addColumn<int>("deviceMode");
    QTest::addColumn<int>("authentication");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("selected");
    // An access point keeps the stored mode. A client takes it from the network's authentication:
    // 2 gives 0, 3 gives 1, 4 gives 2, whatever is stored.
    QTest::newRow("ap keeps the device's") << int(DEVICE_AP) << 3 << 0 << 0;
    QTest::newRow("client wpa-psk") << int(DEVICE_WBRIDGE) << 2 << 1 << 0;
    QTest::newRow("client wpa2-psk") << int(DEVICE_WBRIDGE) << 3 << 0 << 1;
    QTest::newRow("client mixed") << int(DEVICE_WBRIDGE) << 4 << 0 << 2;
}

void TestFrameWlProfKeys::clientWpaMode()
{
    QFETCH(int, deviceMode);
    QFETCH(int, authentication);
    QFETCH(int, stored);
    g_Var.DeviceMode = deviceMode;
    g_Var.SelectedAp.Encryption = 3;
    g_Var.SelectedAp.Authentication = uint8_t(authentication);
    g_Var.NewWl.WL_WPA_MODE = stored;
    OnKeyPage(2);
    QCOMPARE(F->CurrentName(), QStringLiteral("FrameWlProfPSK1"));
    QTEST(Psk()->CmbWPAMode->currentData().toInt(), "selected");
}

QTEST_MAIN(TestFrameWlProfKeys)
#include "tst_FrameWlProfKeys.moc"
