#pragma once
// Shared by the page tests that talk to a device: the wizard window with
// real pages and stubs around them, the engine on an in-process network (no
// socket is ever opened), and scripted devices on that network.
//
// TScriptedDevice answers every request the engine sends, as the real device
// would, one posted event after the send (F->Settle() or any event loop, the
// progress dialog's too, delivers the answers):
//   TScriptedDevice& dev = F->AddDevice(mac, ip, "KVA-410BRX");
//   dev.Mode = DEVICE_WBRIDGE; dev.Survey = {...}; dev.WpsEvents = {3, 2};
//   dev.SetAnswer(RequestKind::GetConfig, TAnswer::Silent, 1); // the next one only
//   dev.SetAnswer(RequestKind::SetWl, TAnswer::Refuse);        // every one: result 0
//   ... drive the page ...; F->Settle();
//   QCOMPARE(dev.Operations(), ...); dev.Requests.last().Request.Ssid ...
// Session requests are answered only after a login it accepted (or with
// InSession set by the test) and until a logout or SendEvent(timeout).
// Set requests change Mode, Ip, Wl (access point) or StationWl (client), which
// later reads return. An accepted WPS start is followed by WpsEvents, one
// posted event apart.
#include "CSimDevice.h"
#include "DeviceSide.h"
#include "EngineTestKit.h"
#include "PageTestUtil.h"
#include "RequestKind.h"
#include "TFrameDevList.h"
#include "TFramePassword.h"
#include "Timeouts.h"

#include <QMetaObject>
#include <map>

inline const MacAddress PcMac{0x02, 0x4B, 0x56, 0x00, 0x01, 0x01};
inline const QString PcIp = QStringLiteral("169.254.1.1");
inline const QString PcMask = QStringLiteral("255.255.255.0");

// How the device meets a kind of request. Refuse answers result 0 and changes
// nothing; where a reply carries no result (discovery, reads, survey) it
// stays silent instead.
enum class TAnswer { Reply, Refuse, Silent };

struct TScriptedRequest {
    RequestKind Kind = RequestKind::Unknown;
    uint8_t Operation = 0;
    DeviceRequest Request; // as decoded with the device's password
};

class TScriptedDevice : public QObject, public TWireListener {
public:
    static constexpr int Always = -1;

    TScriptedDevice(TFakeNetwork& network, TFormUDP& engine, const MacAddress& mac, const QString& ip,
                    const QString& name, const QByteArray& password = "qemtu")
        : Device{mac, ip, password}, Name(name), m_Network(network), m_Engine(engine)
    {
        const DeviceSettings factory = DefaultDeviceSettings();
        Ip = factory.Ip;
        Wl = factory.ApWl;
        std::copy(factory.Channels.begin(), factory.Channels.end(), Wl.WL_CH_LIST);
        Wl.WL_WPS_PIN = factory.WpsPin;
        StationWl = Wl;
        Survey = factory.AccessPoints;
        ClientPin = factory.ClientPin;
        m_Network.Listeners << this;
    }
    ~TScriptedDevice() override { m_Network.Listeners.removeAll(this); }

    TFakeDevice Device;
    QString Name;
    int32_t Mode = DEVICE_AP;
    IpConfig Ip;
    WlConfig Wl;        // served in access-point mode
    WlConfig StationWl; // served in client mode
    std::vector<SurveyEntry> Survey;
    std::string ClientPin;
    QList<uint32_t> WpsEvents{3, 34}; // start, then "Configured"
    bool InSession = false;
    QList<TScriptedRequest> Requests; // every request it read, in order

    // The next `count` requests of this kind (Always: all from now on) are
    // met so; then it replies again.
    void SetAnswer(RequestKind kind, TAnswer answer, int count = Always) { m_Rules[kind] = {answer, count}; }

    QList<uint8_t> Operations() const
    {
        QList<uint8_t> operations;
        for (const TScriptedRequest& r : Requests)
            operations << r.Operation;
        return operations;
    }
    QList<DeviceRequest> Logins() const
    {
        QList<DeviceRequest> logins;
        for (const TScriptedRequest& r : Requests)
            if (r.Kind == RequestKind::Login)
                logins << r.Request;
        return logins;
    }

    // An unsolicited event now: a WPS status and/or the session's time-out.
    void SendEvent(std::optional<uint32_t> wpsStatus, bool connectTimeout = false)
    {
        if (connectTimeout)
            InSession = false;
        Reply(BuildEvent(Device.Mac, connectTimeout, wpsStatus));
    }

    void Sent(const TSentDatagram& sent) override
    {
        QMetaObject::invokeMethod(this, [this, sent] { Answer(sent); }, Qt::QueuedConnection);
    }

private:
    struct Rule {
        TAnswer Answer = TAnswer::Reply;
        int Left = 0;
    };

    TAnswer Take(RequestKind kind)
    {
        auto it = m_Rules.find(kind);
        if (it == m_Rules.end() || it->second.Left == 0)
            return TAnswer::Reply;
        if (it->second.Left > 0)
            --it->second.Left;
        return it->second.Answer;
    }

    void Answer(const TSentDatagram& sent)
    {
        if (sent.Bytes.size() < qsizetype(HeaderSize))
            return;
        const uint8_t operation = uint8_t(sent.Bytes[OperationOffset]);
        const Datagram plain = operation == OP_DISCOVER ? Datagram(sent.Bytes.begin(), sent.Bytes.end())
                                                        : PlainRequest(sent, Device.Password);
        const DeviceRequest request = DecodeRequest(PayloadOf(plain));
        const RequestKind kind = ClassifyRequest(operation, request);
        const bool session = kind != RequestKind::Discover && kind != RequestKind::Login;
        if (session && !InSession)
            return; // it cannot read another session's requests
        Requests << TScriptedRequest{kind, operation, request};
        const TAnswer answer = Take(kind);
        if (answer == TAnswer::Silent)
            return;
        const bool refused = answer == TAnswer::Refuse;
        switch (kind) {
        case RequestKind::Discover:
            if (!refused)
                Reply(BuildDiscoverReply(Device.Mac, Name.toStdString()));
            break;
        case RequestKind::Login: {
            const bool accepted = !refused && request.AuthMatches && request.DestMac == Device.Mac;
            InSession = InSession || accepted;
            Reply(BuildLoginReply(Device.Mac, accepted ? 1 : 0));
            break;
        }
        case RequestKind::Logout:
            InSession = InSession && refused;
            Reply(BuildResultReply(Device.Mac, OP_LOGOUT, refused ? 0 : 1));
            break;
        case RequestKind::GetConfig:
            if (!refused)
                Reply(BuildGetConfigReply(Device.Mac, Mode, Ip, Mode == DEVICE_WBRIDGE ? StationWl : Wl));
            break;
        case RequestKind::GetMode:
            if (!refused)
                Reply(BuildGetModeReply(Device.Mac, Mode));
            break;
        case RequestKind::Survey:
            if (!refused)
                Reply(BuildSurveyReply(Device.Mac, Survey));
            break;
        case RequestKind::StationGetConfig:
            if (!refused)
                Reply(BuildStationGetConfigReply(Device.Mac, ClientPin));
            break;
        case RequestKind::Unknown:
            break;
        default: // the set requests and the WPS starts
            if (!refused)
                Apply(kind, request);
            Reply(BuildResultReply(Device.Mac, operation, refused ? 0 : 1));
            if (!refused && (kind == RequestKind::WpsPbc || kind == RequestKind::WpsPin))
                QueueWpsEvent(0);
            break;
        }
    }

    void Apply(RequestKind kind, const DeviceRequest& request)
    {
        if (kind == RequestKind::SetMode && request.DeviceMode)
            Mode = *request.DeviceMode;
        else if (kind == RequestKind::SetIp || kind == RequestKind::SetWl)
            request.ApplyTo(Ip, Wl);
        else if (kind == RequestKind::StationSet) {
            IpConfig unchanged = Ip; // the client side sets no address
            request.ApplyTo(unchanged, StationWl);
        }
    }

    void QueueWpsEvent(qsizetype next)
    {
        if (next >= WpsEvents.size())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, next] {
                if (!InSession || next >= WpsEvents.size())
                    return;
                SendEvent(WpsEvents[next]);
                QueueWpsEvent(next + 1);
            },
            Qt::QueuedConnection);
    }

    void Reply(const Datagram& plain)
    {
        if (TFakeSocket* socket = FakeSocket(m_Engine, 0))
            Deliver(m_Engine, socket, Device.Wire(plain), Device.Ip);
    }

    TFakeNetwork& m_Network;
    TFormUDP& m_Engine;
    std::map<RequestKind, Rule> m_Rules;
};

// While alive, the window drops one kind of message sent to it: for "the
// engine's time-out never comes" and the like.
class TDropMessages : public QObject {
public:
    TDropMessages(QObject& window, unsigned msg) : m_Window(window), m_Msg(msg) { window.installEventFilter(this); }
    ~TDropMessages() override { m_Window.removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        return e->type() == TMessageEvent::EventType() && static_cast<TMessageEvent*>(e)->Msg == m_Msg;
    }

private:
    QObject& m_Window;
    unsigned m_Msg;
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
        Timeouts::SetTestScale(1); // also when the test failed half way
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

    // The devices' answers arrive, then the engine's discovery wait ends
    // (as its timer would).
    void EndDiscovery()
    {
        Settle();
        Engine->ExpireWait();
        Settle();
    }

    TFrameDevList* DevList() const { return Page<TFrameDevList>(PageId::DevList); }
    TFramePassword* Password() const { return Page<TFramePassword>(PageId::Password); }

    TFakeNetwork Network;
    std::unique_ptr<TFormUDP> Engine;
    std::vector<std::unique_ptr<TScriptedDevice>> Devices;
};
