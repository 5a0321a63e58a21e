// kva-setup-cli: the Setup Wizard's device work from a terminal or a
// script. A QCoreApplication: no display, no settings file.
#include "CliArgs.h"
#include "CliRun.h"
#include "Timeouts.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {
void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

// The tests' hook: shortened waits, honoured only inside the private test
// network (tests/netns/kva-netns), never where a real device answers.
void ApplyTestScale()
{
    if (qEnvironmentVariable("KVA_NETNS") != QLatin1String("1"))
        return;
    bool ok = false;
    const double scale = qEnvironmentVariable("KVA_TEST_TIME_SCALE").toDouble(&ok);
    if (ok && scale > 0 && scale <= 1)
        Timeouts::SetTestScale(scale);
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const TCliParse parse = ParseCliArgs(QCoreApplication::arguments().mid(1));
    if (parse.Result == TCliParse::Help) {
        Print(stdout, parse.Text);
        return 0;
    }
    if (parse.Result == TCliParse::Usage) {
        Print(stderr, parse.Text + QLatin1Char('\n'));
        return int(TOutcome::BadInput);
    }
    ApplyTestScale();
    CCliRun run(parse.Request);
    QObject::connect(&run, &CCliRun::Finished, &app, [](int status) { QCoreApplication::exit(status); });
    QTimer::singleShot(0, &run, &CCliRun::Start);
    return QCoreApplication::exec();
}
