#pragma once
// Shared by the mode selection, setup method and IP configuration page
// tests: the three real pages in the wizard window, stubs around them, the
// engine on the in-process network, and the message boxes recorded. TPage
// is the page under test.
#include "DevicePageKit.h"
#include "Dialogs.h"
#include "TFrameDevIPCfg.h"
#include "TFrameSetupMethod.h"
#include "TFrameWlModeSel.h"

template <typename TPage>
class TOnePageFixture : public TDevicePageFixture {
public:
    explicit TOnePageFixture(PageId id, const QByteArray& settings = QByteArray()) : Id(id)
    {
        if (!settings.isEmpty())
            WriteSettings(settings);
        RegisterStubPages();
        Use<TFrameWlModeSel>(PageId::WlModeSel);
        Use<TFrameSetupMethod>(PageId::SetupMethod);
        Use<TFrameDevIPCfg>(PageId::DevIPCfg);
        Form = std::make_unique<TFormMain>();
        SetApplicationMainWindow(Form.get());
        Settle(); // the wizard's own first forward command
        g_Var.Device.LocalIp = IpFromText(PcIp); // the PC's address as the device was found on it
        g_Var.DeviceMode = DEVICE_AP;
    }

    TPage* P() const { return this->template Page<TPage>(Id); }
    // Requests on the wire since the last call, by operation code.
    QList<uint8_t> NewOperations()
    {
        QList<uint8_t> ops;
        for (; m_Seen < Network.Wire.size(); ++m_Seen)
            ops << uint8_t(Network.Wire[m_Seen].Bytes.at(OperationOffset));
        return ops;
    }

    // The device beside the PC, found and (when asked) logged in to, as
    // after the login page.
    TScriptedDevice& LoggedInDevice(bool login = true)
    {
        static const MacAddress mac{0x02, 0x4B, 0x56, 0x41, 0x10, 0x01};
        TScriptedDevice& device = AddDevice(mac, QStringLiteral("169.254.1.2"), QStringLiteral("KVA-410BRX"));
        Engine->SendDiscover(0, true); // sockets open, as after a search
        EndDiscovery();
        std::copy(mac.begin(), mac.end(), g_Var.Device.DeviceMac);
        if (login) {
            Engine->SendLogin(g_Var.Device, g_Var.Password, Timeouts::WaitMs(Timeouts::Login));
            Settle();
        }
        NewOperations();
        device.Requests.clear();
        return device;
    }

    // On `page` before its Next: the device in access-point mode with the
    // address mode given, the page's entry request over, and the page's set
    // request (and the read-back, unless readBack) met as told.
    void EnterForChange(TScriptedDevice& device, PageId page, bool automatic, TAnswer setAnswer, int setCount,
                        bool readBack)
    {
        device.Ip.IP_MODE = automatic ? 1 : 0;
        g_Var.CurIp = g_Var.NewIp = device.Ip;
        g_Var.DeviceMode = device.Mode = DEVICE_AP;
        Go(page);
        Engine->ExpireWait(); // an unanswered entry request ends first
        Settle();
        const RequestKind setKind = page == PageId::WlModeSel ? RequestKind::SetMode : RequestKind::SetIp;
        device.SetAnswer(setKind, setAnswer, setCount);
        if (!readBack)
            device.SetAnswer(RequestKind::GetConfig, TAnswer::Silent);
    }

    PageId Id;
    TDialogRecorder Dialogs;

private:
    qsizetype m_Seen = 0;
};
