// What an event handler throws is shown by the exception display, and the
// message loop goes on.
#include "Dialogs.h"
#include "StartUp.h"

#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {
// A posted QEvent::User makes this object throw out of its event handler: a std::runtime_error
// with a message when Kind is 0, a bare int for any other Kind. Every other event goes to
// QObject::event.
class TThrower : public QObject {
public:
    int Kind = 0;
protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (Kind == 0)
            throw std::runtime_error("Broken picture file");
        throw 42;
    }
};
}

class TestExceptions : public QObject {
    Q_OBJECT
private slots:
    void shownAndLoopGoesOn();
};

void TestExceptions::shownAndLoopGoesOn()
{
    TDialogRecorder dialogs;
    TThrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // Delivers the first throw right away, so the recorder should already hold the runtime_error's
    // message.
    QCoreApplication::sendPostedEvents();
    thrower.Kind = 1;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    bool ranAfter = false;
    // The second throw stays queued. QTRY_VERIFY spins the event loop, which delivers it and fires
    // this zero-delay timer, so the flag becoming true shows the loop kept running.
    QTimer::singleShot(0, [&] { ranAfter = true; });
    QTRY_VERIFY(ranAfter);
    QCOMPARE(dialogs.Records.size(), 2);
    QCOMPARE(int(dialogs.Records[0].Kind), int(DialogKind::Exception));
    QCOMPARE(dialogs.Records[0].Text, QStringLiteral("Broken picture file"));
    QCOMPARE(int(dialogs.Records[1].Kind), int(DialogKind::Exception));
    // A thrown int carries no message, so its record has empty text.
    QVERIFY(dialogs.Records[1].Text.isEmpty());
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestExceptions test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_Exceptions.moc"
