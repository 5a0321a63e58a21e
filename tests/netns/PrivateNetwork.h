#pragma once
// For tests that open the protocol's sockets: they run only inside the
// private test network of tests/netns/kva-netns, never on the real one.
#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// True inside the private network: the script's mark is set and the only
// interfaces are loopback and the script's veth ends. why: the reason if not.
bool InsidePrivateNetwork(QString* why = nullptr);

// The addresses the script gave: PC adapters in order, the device's.
QStringList PcAddresses();     // "169.254.1.1/24", ...
QStringList DeviceAddresses(); // "169.254.1.2/24", ...

// kva-devsim ($KVA_DEVSIM) on the device side of the private network, with
// its request log in a folder of its own. Do not pass --log or --ready-file.
class CDevsimProcess {
public:
    CDevsimProcess() = default;
    ~CDevsimProcess();
    CDevsimProcess(const CDevsimProcess&) = delete;
    CDevsimProcess& operator=(const CDevsimProcess&) = delete;

    // Starts it and waits until its sockets are bound. deviceNet: the
    // network namespace to run in (a --device-net one); empty = the device side's.
    bool Start(const QStringList& args, QString* error = nullptr, const QString& deviceNet = QString());
    void Stop();
    QString LogPath() const;
    // A place in its folder for its state file (--state-file).
    QString StatePath() const;
    // The request log lines written so far.
    QStringList LogLines() const;
    // The configuration it holds now, from its state file (--state-file
    // StatePath()): option names ("ssid", "lan-ip", "station-wpa-psk", ...)
    // -> values; index: which of several devices. Empty if none was written.
    QMap<QString, QString> State(int index = 0) const;
    // Waits (dispatching events) until a log line matches the pattern.
    bool WaitForLogLine(const QString& pattern, int timeoutMs = 5000) const;

private:
    QProcess m_process;
    QTemporaryDir m_dir;
};
