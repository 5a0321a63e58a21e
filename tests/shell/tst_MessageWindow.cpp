// Message events: WndProc's answer decides whether the Qt class sees the
// event, and which messages the main window relays to the wizard.
#include "MessageRoute.h"
#include <QtTest>

namespace {
// Handles UM_WIZARD_CMD only; counts what reaches the Qt class's own handler.
class TWindow : public TMessageWindow<QObject> {
public:
    bool WndProc(TMessageEvent& msg) override
    {
        if (msg.Msg != UM_WIZARD_CMD)
            return false;
        msg.Result = 7;
        return true;
    }
    int Unhandled = 0;

protected:
    void customEvent(QEvent*) override { ++Unhandled; }
};
}

class TestMessageWindow : public QObject {
    Q_OBJECT
private slots:
    void wndProcAnswerDecides_data()
    {
        QTest::addColumn<unsigned>("msg");
        QTest::addColumn<bool>("handled");
        QTest::newRow("handled") << UM_WIZARD_CMD << true;
        QTest::newRow("left to the Qt class") << UM_UDP_REPLY << false;
    }
    void wndProcAnswerDecides()
    {
        QFETCH(unsigned, msg);
        QFETCH(bool, handled);
        TWindow window;
        TMessageEvent e(msg, 1, 2);
        QCoreApplication::sendEvent(&window, &e);
        QCOMPARE(e.Result, handled ? 7 : 0);
        QCOMPARE(window.Unhandled, handled ? 0 : 1);
    }

    void wizardMessages_data()
    {
        QTest::addColumn<unsigned>("msg");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<bool>("wizard");
        QTest::newRow("command") << UM_WIZARD_CMD << false << true;
        QTest::newRow("reply") << UM_UDP_REPLY << true << true;
        QTest::newRow("time-out") << UM_UDP_TIMEOUT << true << true;
        QTest::newRow("event") << UM_UDP_EVENT << true << true;
        QTest::newRow("socket") << UM_SOCKET_NOTIFY << false << false;
        QTest::newRow("other") << WM_APP << false << false;
    }
    void wizardMessages()
    {
        QFETCH(unsigned, msg);
        QFETCH(bool, engine);
        QFETCH(bool, wizard);
        QCOMPARE(IsEngineMessage(msg), engine);
        QCOMPARE(IsWizardMessage(msg), wizard);
        TMessageEvent e(msg, 0, 0);
        QCOMPARE(RelayToWizard(e), wizard); // no wizard window: taken, not passed on
    }
};

QTEST_GUILESS_MAIN(TestMessageWindow)
#include "tst_MessageWindow.moc"
