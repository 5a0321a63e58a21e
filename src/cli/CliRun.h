#pragma once
// One run of kva-setup-cli: the input checked and the secrets read before
// anything is sent, then discovery, then the command on each device in
// turn (log in, read, act, read back, log out). Finished carries the exit
// status: the worst of the devices'.
#include "CliArgs.h"
#include "CliOutput.h"
#include "CliSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class CCliRun : public QObject {
    Q_OBJECT
public:
    explicit CCliRun(const TCliRequest& request);
    ~CCliRun() override;

    void Start();

signals:
    void Finished(int status);

private:
    // What a device's part came to: the outcome, whether anything changed,
    // and for a failure the reason in words.
    struct TResult {
        TOutcome Outcome = TOutcome::Done;
        bool Changed = false;
        QString Why;
    };
    using TThen = std::function<void(const TResult&)>;

    QString CheckInput();
    QString ReadApplyFile();
    void Discovered();
    void NextDevice();
    void OnDevice();
    void DeviceEnded(const TResult& result);
    void End(TOutcome outcome, const QString& message = QString());

    // The changes, each only where needed, each read back.
    void ChangeMode(int mode, const TThen& then);
    void ChangeIp(const TIpArgs& ip, const TThen& then);
    void ChangeWireless(const TWirelessArgs& wl, int security, const SurveyEntry* ap, const TThen& then);
    void Join(const TThen& then);
    void RunWps(const TThen& then);
    void StartWps(bool pushButton, uint32_t pin, const std::string& ssid, const TThen& then);
    void Apply(const TThen& then);
    void ApplyStep(std::size_t n, bool changed, const TThen& then);
    // A finished change: Done only when the read-back shows it.
    static void Checked(TOutcome outcome, const std::function<bool()>& shown, const TThen& then);
    void ShowProgress(bool done);

    TCliRequest m_Request;
    QString m_Key;
    std::optional<TApplySettings> m_Apply;
    std::vector<std::function<void(const TThen&)>> m_ApplySteps;
    std::unique_ptr<CCliSession> m_Session;
    std::vector<TFoundDevice> m_Targets;
    std::size_t m_Next = 0;
    int m_NameWidth = 0;
    TOutcome m_Worst = TOutcome::Done;
    QTimer m_Progress; // WPS on a terminal
    QElapsedTimer m_WpsClock;
};
