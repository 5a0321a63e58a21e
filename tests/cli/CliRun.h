#pragma once
// Runs the built kva-setup-cli (KVA_CLI) as a subprocess, as a script would:
// no display, no password in the environment unless a test puts one there,
// the protocol's waits shortened (honoured only inside the private network).
#include <QProcess>
#include <QStringList>

struct TCliResult {
    int Exit = -1; // -1: did not start, crashed or did not end
    QString Out;
    QString Err;
};

inline constexpr char CliTimeScale[] = "0.2";

// env: more "NAME=VALUE" entries for its environment.
inline TCliResult RunCli(const QStringList& args, const QByteArray& input = {}, const QStringList& env = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"KVA_PASSWORD", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("KVA_TEST_TIME_SCALE"), QString::fromLatin1(CliTimeScale));
    for (const QString& entry : env)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KVA_CLI), args);
    TCliResult result;
    if (!process.waitForStarted())
        return result;
    process.write(input);
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(180000);
    if (!ended)
        process.kill();
    process.waitForFinished();
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    if (ended && process.exitStatus() == QProcess::NormalExit)
        result.Exit = process.exitCode();
    return result;
}
