#pragma once
// kva-setup-cli's side of the engine: the engine's replies, time-outs and
// events come here, and each operation ends by calling its continuation
// once. One operation runs at a time, as the engine has one request
// outstanding. Pauses are timers, never nested event loops.
#include "ChangeSequence.h"
#include "CliSettings.h"
#include "TFormUDP.h"
#include "WinMsg.h"
#include "WpsRun.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

class CCliSession : public TMessageWindow<QObject> {
public:
    using TDone = std::function<void(TOutcome)>;

    explicit CCliSession(const QString& password);
    ~CCliSession() override;

    // Searches for waitMs (designed length), ending early once `enough`
    // says so. false: no adapter could be opened.
    bool Discover(unsigned waitMs, std::function<bool()> enough, std::function<void()> done);
    const std::vector<DeviceRecord>& Devices() const { return m_Engine->Devices(); }

    // With one device: log in, then read its configuration into Config.
    void Open(const DeviceRecord& device, TDone done);
    // Ends the session without waiting.
    void Close();

    // The wizard's change sequence; sendSet sends the set request. Done
    // means the device accepted it and its configuration was read back.
    void Change(const TChangeKind& kind, std::function<void()> sendSet, TDone done);
    // A WPS run to its end: pushButton, else the PIN form (access point:
    // adapterPin; client: apSsid). onStatus sees every status event.
    void Wps(bool pushButton, uint32_t adapterPin, const std::string& apSsid,
             std::function<void(int64_t status)> onStatus, TDone done);
    void Survey(TDone done);
    void StationPin(TDone done);

    TFormUDP& Engine() { return *m_Engine; }
    // The configuration as last read.
    TDeviceConfig Config;
    // The last WPS status seen, for messages.
    int64_t LastWpsStatus = -1;

    bool WndProc(TMessageEvent& msg) override;

private:
    // A request whose reply or time-out ends the operation.
    void Request(int32_t wait, std::function<void()> send, TOutcome onZero, TDone done);
    void Carry(const TChangeStep& step);
    void Finish(TOutcome outcome);
    void ReadConfig();
    void EndSearch();
    void OnWpsStatus(int64_t code);

    std::unique_ptr<TFormUDP> m_Engine;
    QString m_Password;
    DeviceRecord m_Device{};
    TDone m_Done;
    // the operation under way: one plain request, or a change
    int32_t m_Awaiting = 0;
    TOutcome m_OnZero = TOutcome::Refused;
    std::unique_ptr<CChangeSequence> m_Change;
    std::function<void()> m_SendSet;
    // From the device's acceptance of a WPS request to the run's end.
    std::unique_ptr<CWpsRun> m_Wps;
    bool m_WpsClient = false;
    std::function<void(int64_t)> m_OnStatus;
    QElapsedTimer m_Clock;
    QTimer m_Pause;   // settling
    QTimer m_WpsRun;  // the WPS run's limit
    QTimer m_Search;  // looks for an early end of discovery
    std::function<bool()> m_Enough;
    std::function<void()> m_SearchDone;
};
