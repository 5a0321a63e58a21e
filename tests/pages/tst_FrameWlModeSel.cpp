// The mode selection page without a mode change: layout, the mode the
// device reports shown on entry, Next with the active mode, Back.
#include "ModeIpPageKit.h"
#include "TFrameWlModeSel.h"
#include "TImage.h"
#include "TTrifaceBtn.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

class TestFrameWlModeSel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void modeShown_data();
    void modeShown();
    void entryAsksForTheMode_data();
    void entryAsksForTheMode();
    void nextWithActiveMode_data();
    void nextWithActiveMode();
    void backLogsOut();

private:
    // Holds a wizard with only this page under test, plus the network and dialog records the
    // checks read.
    std::unique_ptr<TOnePageFixture<TFrameWlModeSel>> F;
    TFrameWlModeSel* P() const { return F->P(); }
    // Maps the radio buttons to the names the data columns use; none means neither button is
    // checked.
    QString Checked() const
    {
        return P()->RBtnAPMode->isChecked() ? QStringLiteral("AP")
                                            : P()->RBtnWirelessBridge->isChecked() ? QStringLiteral("client")
                                                                                   : QStringLiteral("none");
    }
};

void TestFrameWlModeSel::init()
{
    F = std::make_unique<TOnePageFixture<TFrameWlModeSel>>(PageId::WlModeSel);
    // NewOperations drains the operations sent so far, so each test counts only its own.
    F->Engine->SendDiscover(0, true); // sockets open, as after a search
    F->NewOperations();
}

void TestFrameWlModeSel::cleanup() { F.reset(); }

void TestFrameWlModeSel::layout()
{
    TFrameWlModeSel* p = P();
    QCOMPARE(p->GBoxWlModeSel->geometry(), QRect(24, 16, 553, 257));
    QVERIFY(p->GBoxWlModeSel->title().contains(QStringLiteral("Wireless Modes")));
    QCOMPARE(p->RBtnAPMode->text(), QStringLiteral("Access Point"));
    QCOMPARE(p->RBtnWirelessBridge->text(), QStringLiteral("AP Client"));
    for (QLabel* label : {p->LbAPModeInfo, p->LbWirelessBridgeInfo, p->Label1})
        QVERIFY(label->wordWrap());
    for (TImage* image : {p->Image1, p->Image2}) {
        QVERIFY(!image->Picture().isNull());
        QVERIFY(image->x() > p->LbAPModeInfo->geometry().right()); // right of the options
    }
    QCOMPARE(p->BtnExit->pos(), QPoint(24, 288));
    QCOMPARE(p->BtnBack->pos(), QPoint(389, 288));
    QCOMPARE(p->BtnNext->pos(), QPoint(492, 288));
    // created in access-point mode
    QCOMPARE(g_Var.DeviceMode, int32_t(DEVICE_AP));
    QCOMPARE(Checked(), QStringLiteral("AP"));
}

void TestFrameWlModeSel::modeShown_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("access point") << 1 << "client" << "AP";
    QTest::newRow("client") << 2 << "AP" << "client";
    // Mode values other than 1 and 2 leave the earlier choice in place, whichever it was.
    QTest::newRow("unknown keeps AP") << 7 << "AP" << "AP";
    QTest::newRow("unknown keeps client") << 0 << "client" << "client";
}

// The answer to the entry's mode request, with no dialog open.
void TestFrameWlModeSel::modeShown()
{
    QFETCH(int, mode);
    QFETCH(QString, before);
    (before == QLatin1String("AP") ? P()->RBtnAPMode : P()->RBtnWirelessBridge)->setChecked(true);
    g_Var.DeviceMode = mode;
    // A synthetic reply to the config read, as if the device had just answered.
    SendMessage(P(), UM_UDP_REPLY, WAIT_GET_CONFIG, 1);
    QTEST(Checked(), "after");
    // other replies and time-outs are not the page's business
    g_Var.DeviceMode = mode == 1 ? 2 : 1;
    SendMessage(P(), UM_UDP_REPLY, WAIT_SET_MODE, 1);
    SendMessage(P(), UM_UDP_TIMEOUT, WAIT_GET_CONFIG, 0);
    QTEST(Checked(), "after");
    QVERIFY(F->NewOperations().isEmpty());
}

void TestFrameWlModeSel::entryAsksForTheMode_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("requests");
    QTest::newRow("forward") << int(PAGE_FORWARD) << 1;
    QTest::newRow("back") << int(PAGE_BACK) << 0;
}

void TestFrameWlModeSel::entryAsksForTheMode()
{
    QFETCH(int, direction);
    // Going back to Password first makes the next Go a new entry into this page.
    F->Go(PageId::Password, PAGE_BACK);
    g_Var.DeviceMode = DEVICE_WBRIDGE; // as the device reported it before
    F->Go(PageId::WlModeSel, direction);
    QFETCH(int, requests);
    // Builds a list of `requests` copies: one config read going forward, none coming back.
    QCOMPARE(F->NewOperations(), QList<uint8_t>(requests, OP_GET_CONFIG));
    QCOMPARE(Checked(), QStringLiteral("client")); // shown at once, without waiting
}

void TestFrameWlModeSel::nextWithActiveMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("access point") << int(DEVICE_AP);
    QTest::newRow("client") << int(DEVICE_WBRIDGE);
}

void TestFrameWlModeSel::nextWithActiveMode()
{
    QFETCH(int, mode);
    F->Go(PageId::WlModeSel);
    g_Var.DeviceMode = mode;
    SendMessage(P(), UM_UDP_REPLY, WAIT_GET_CONFIG, 1);
    F->NewOperations();
    P()->BtnNext->click();
    F->Settle();
    // The active mode is unchanged, so Next sends nothing; the next page depends only on the mode.
    QCOMPARE(F->NewOperations(), QList<uint8_t>());
    QCOMPARE(g_Var.DeviceMode, mode);
    QCOMPARE(F->Form->CurrentPageId(), mode == DEVICE_AP ? PageId::SetupMethod : PageId::SiteSurvey);
    QVERIFY(F->Dialogs.Records.isEmpty());
}

void TestFrameWlModeSel::backLogsOut()
{
    F->Go(PageId::WlModeSel);
    F->NewOperations();
    P()->BtnBack->click();
    F->Settle();
    // Back sends one logout and returns to the device list.
    QCOMPARE(F->NewOperations(), QList<uint8_t>{OP_LOGOUT});
    QCOMPARE(F->Form->CurrentPageId(), PageId::DevList);
}

QTEST_MAIN(TestFrameWlModeSel)
#include "tst_FrameWlModeSel.moc"
