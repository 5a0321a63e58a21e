#pragma once
// Shared by the mode selection, setup method and IP configuration page
// tests: one real page in the wizard window, stubs around it, the engine on
// the in-process network, and the message boxes recorded.
#include "DevicePageKit.h"
#include "Dialogs.h"

template <typename TPage>
class TOnePageFixture : public TDevicePageFixture {
public:
    explicit TOnePageFixture(PageId id, const QByteArray& settings = QByteArray()) : Id(id)
    {
        if (!settings.isEmpty())
            WriteSettings(settings);
        RegisterStubPages();
        Use<TPage>(id);
        Form = std::make_unique<TFormMain>();
        SetApplicationMainWindow(Form.get());
        Settle(); // the wizard's own first forward command
        Engine->LocalIpText = PcIp;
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

    PageId Id;
    TDialogRecorder Dialogs;

private:
    qsizetype m_Seen = 0;
};
