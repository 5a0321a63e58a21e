#pragma once
// Shared by the device list and login page tests: the wizard window with the
// two real pages and stubs around them, the engine on an in-process network
// (no socket is ever opened), and a scripted device that answers what the
// engine puts on that network.
#include "DeviceSide.h"
#include "EngineTestKit.h"
#include "PageTestUtil.h"
#include "TFrameDevList.h"
#include "TFramePassword.h"
#include "Timeouts.h"

#include <QTimer>

inline const MacAddress PcMac{0x02, 0x4B, 0x56, 0x00, 0x01, 0x01};
inline const QString PcIp = QStringLiteral("169.254.1.1");
inline const QString PcMask = QStringLiteral("255.255.255.0");

// One device on the in-process wire. It reads every request the engine sent
// (deciphered with its own password) and answers as told.
class TScriptedDevice : public QObject {
public:
    TScriptedDevice(TFakeNetwork& network, TFormUDP& engine, const MacAddress& mac, const QString& ip,
                    const QString& name, const QByteArray& password = "qemtu")
        : Device{mac, ip, password}, Name(name), m_Network(network), m_Engine(engine), m_Seen(network.Wire.size())
    {
        connect(&m_Poll, &QTimer::timeout, this, &TScriptedDevice::Poll);
        m_Poll.start(1);
    }

    TFakeDevice Device;
    QString Name;
    bool AnswerDiscover = true;
    bool AnswerLogin = true;
    bool AnswerGetConfig = true;
    int32_t Mode = DEVICE_AP;
    IpConfig Ip;
    WlConfig Wl;
    QList<uint8_t> Operations; // what the engine asked, in order
    QList<DeviceRequest> Logins;

    // Answers what is new on the wire (also every millisecond by itself,
    // for the requests sent inside the progress dialog's loop).
    void Poll()
    {
        while (m_Seen < m_Network.Wire.size())
            Answer(m_Network.Wire[m_Seen++]);
    }

private:
    void Answer(const TSentDatagram& sent)
    {
        const Datagram plain = sent.Bytes.size() > qsizetype(OperationOffset) &&
                                       uint8_t(sent.Bytes[OperationOffset]) == OP_DISCOVER
                                   ? Datagram(sent.Bytes.begin(), sent.Bytes.end())
                                   : PlainRequest(sent, Device.Password);
        if (plain.size() < HeaderSize)
            return;
        const uint8_t operation = plain[OperationOffset];
        Operations << operation;
        const DeviceRequest request = DecodeRequest(PayloadOf(plain));
        switch (operation) {
        case OP_DISCOVER:
            if (AnswerDiscover)
                Reply(BuildDiscoverReply(Device.Mac, Name.toStdString()));
            break;
        case OP_LOGIN: {
            Logins << request;
            const bool accepted = request.AuthMatches && request.DestMac == Device.Mac;
            if (AnswerLogin)
                Reply(BuildLoginReply(Device.Mac, accepted ? 1 : 0));
            break;
        }
        case OP_GET_CONFIG:
            if (AnswerGetConfig)
                Reply(BuildGetConfigReply(Device.Mac, Mode, Ip, Wl));
            break;
        default:
            break;
        }
    }

    void Reply(const Datagram& plain)
    {
        if (TFakeSocket* socket = FakeSocket(m_Engine, 0))
            Deliver(m_Engine, socket, Device.Wire(plain), Device.Ip);
    }

    TFakeNetwork& m_Network;
    TFormUDP& m_Engine;
    qsizetype m_Seen;
    QTimer m_Poll;
};

class TDevicePageFixture : public TPageFixture {
public:
    TDevicePageFixture()
    {
        // Engine waits of a few milliseconds; the scripted device answers at once.
        Timeouts::SetTestScale(0.01);
        g_Var.NonWorking = false;
        g_Var.Password = QStringLiteral("qemtu");
        g_Var.Device = DeviceRecord();
        g_Var.ResetIpConfig(g_Var.CurIp);
        g_Var.ResetWlConfig(g_Var.CurWl);
        Network.Adapters = {MakeAdapter(QStringLiteral("veth0"), PcMac, {{PcIp, PcMask}})};
        Engine = std::make_unique<TFormUDP>(&Network);
    }
    ~TDevicePageFixture()
    {
        Devices.clear();
        Form.reset();
        Engine.reset();
        Timeouts::SetTestScale(1);
    }

    // The wizard window with the device list and login pages; on the licence
    // stub after the first forward command.
    void CreateDeviceWizard()
    {
        RegisterStubPages();
        Use<TFrameDevList>(PageId::DevList);
        Use<TFramePassword>(PageId::Password);
        Form = std::make_unique<TFormMain>();
        SetApplicationMainWindow(Form.get());
        Settle();
    }

    void Go(PageId id, int direction = PAGE_FORWARD)
    {
        Form->ShowPage(Form->Page(id), direction, 0);
        Settle();
    }

    TScriptedDevice& AddDevice(const MacAddress& mac, const QString& ip, const QString& name)
    {
        Devices.push_back(std::make_unique<TScriptedDevice>(Network, *Engine, mac, ip, name));
        return *Devices.back();
    }

    // The engine's discovery wait ends now (its timer fires).
    void EndDiscovery()
    {
        for (const auto& device : Devices)
            device->Poll();
        Engine->TimerWait->stop();
        Engine->TimerWaitTimer();
        Settle();
    }

    TFrameDevList* DevList() const { return Page<TFrameDevList>(PageId::DevList); }
    TFramePassword* Password() const { return Page<TFramePassword>(PageId::Password); }

    TFakeNetwork Network;
    std::unique_ptr<TFormUDP> Engine;
    std::vector<std::unique_ptr<TScriptedDevice>> Devices;
};
