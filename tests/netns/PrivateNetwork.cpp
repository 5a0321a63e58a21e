/*
 * Serves the tests that must run inside the private network namespace that kva-netns sets up. It
 * provides a check that refuses to run anywhere else, the address lists passed in through the
 * environment, and a device-simulator process. CDevsimProcess starts the simulator in the device's
 * namespace through nsenter and waits for it to write a ready file. Afterwards it reads the
 * request log and state file that the simulator writes into the object's temporary folder. The
 * destructor stops the process.
 */
#include "PrivateNetwork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QThread>

bool InsidePrivateNetwork(QString* why)
{
    QString reason;
    if (qEnvironmentVariable("KVA_NETNS") != QLatin1String("1"))
        reason = QStringLiteral("not started by tests/netns/kva-netns");
    // Any interface other than loopback or a veth pair counts as a real network. Only the first
    // reason found is kept, so a missing KVA_NETNS takes precedence.
    for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
        const QString name = iface.name();
        if (reason.isEmpty() && name != QLatin1String("lo") && !name.startsWith(QLatin1String("veth")))
            reason = QStringLiteral("interface %1 belongs to a real network").arg(name);
    }
    // why is optional; with null, only the result is given.
    if (why)
        *why = reason;
    return reason.isEmpty();
}

QStringList PcAddresses()
{
    // Addresses separated by spaces; an unset or empty variable gives an empty list.
    return qEnvironmentVariable("KVA_NETNS_PC_ADDRS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList DeviceAddresses()
{
    return qEnvironmentVariable("KVA_NETNS_DEV_ADDRS").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

CDevsimProcess::~CDevsimProcess()
{
    Stop();
}

bool CDevsimProcess::Start(const QStringList& args, QString* error, const QString& net)
{
    // Every failure path stops any process already started, so a half-started simulator does not
    // outlive the failed call.
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        Stop();
        return false;
    };
    const QString devsim = qEnvironmentVariable("KVA_DEVSIM");
    // A non-empty net overrides the namespace given in the environment.
    const QString deviceNet = net.isEmpty() ? qEnvironmentVariable("KVA_NETNS_DEV_NET") : net;
    if (devsim.isEmpty() || deviceNet.isEmpty() || !m_dir.isValid())
        return fail(QStringLiteral("KVA_DEVSIM or KVA_NETNS_DEV_NET not set, or no temporary folder"));
    const QString ready = m_dir.filePath(QStringLiteral("ready"));
    // A ready file left by an earlier Start would otherwise end the wait at once.
    QFile::remove(ready);
    // Standard error goes straight to the test's output, while standard output stays buffered so
    // it can appear in the failure message.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("nsenter"),
                    QStringList{QStringLiteral("--net=") + deviceNet, QStringLiteral("--"), devsim,
                                QStringLiteral("--ready-file"), ready, QStringLiteral("--log"), LogPath()} +
                        args);
    const QDeadlineTimer deadline(10000);
    // Polls every 20 ms for up to 10 s, failing early if the process exits; waitForFinished serves
    // as the pause between checks.
    while (!QFile::exists(ready)) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return fail(QStringLiteral("kva-devsim did not become ready: %1")
                            .arg(QString::fromLocal8Bit(m_process.readAllStandardOutput())));
        m_process.waitForFinished(20);
    }
    return true;
}

void CDevsimProcess::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate lets the simulator exit on its own; kill follows only after 3 s without an exit.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString CDevsimProcess::LogPath() const
{
    return m_dir.filePath(QStringLiteral("requests.log"));
}

QString CDevsimProcess::StatePath() const
{
    return m_dir.filePath(QStringLiteral("state.conf"));
}

QStringList CDevsimProcess::LogLines() const
{
    QFile file(LogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QMap<QString, QString> CDevsimProcess::State(int index) const
{
    QMap<QString, QString> state;
    QFile file(StatePath());
    if (!file.open(QIODevice::ReadOnly))
        return state;
    int section = 0; // lines before any [device] belong to the first
    bool sectioned = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("[device]")) {
            // The first [device] header does not advance the count, so lines before and after it
            // are both section 0; the second header starts section 1, and so on.
            section += sectioned ? 1 : 0;
            sectioned = true;
            continue;
        }
        // Only lines with " = " (spaces around the equals sign) count; the key is the text before
        // it.
        const qsizetype eq = line.indexOf(QLatin1String(" = "));
        if (eq < 0 || section != index)
            continue;
        QString value = line.mid(eq + 3);
        // A value written as "x" is stored as x; a lone quote character is kept, because it is
        // shorter than two characters.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        state.insert(line.left(eq), value);
    }
    return state;
}

bool CDevsimProcess::WaitForLogLine(const QString& pattern, int timeoutMs) const
{
    // The whole log is reread on each pass, so a match anywhere counts, including lines written
    // before this call.
    const QRegularExpression re(pattern);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        for (const QString& line : LogLines()) {
            if (re.match(line).hasMatch())
                return true;
        }
        if (deadline.hasExpired())
            return false;
        // Events are processed between checks so the caller's sockets and timers keep running
        // during the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}
