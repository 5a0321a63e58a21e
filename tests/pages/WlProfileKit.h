#pragma once
// Shared by the wireless page tests: the wizard window with the real wireless
// method page and profile container (stubs around them), and steps through
// the container as a user clicks them. The engine sits on the in-process
// network of the device page kit, for the tests that send.
#include "DevicePageKit.h"
#include "TFrameSetWlMethod.h"
#include "TFrameWlProfConfirm.h"
#include "TFrameWlProfPSK.h"
#include "TFrameWlProfSSID.h"
#include "TFrameWlProfSecurity.h"
#include "TFrameWlProfWEP.h"
#include "TFrameWlProfWlMode.h"
#include "TFrameWlProfile.h"
#include "TTrifaceBtn.h"
#include "Layout.h"

#include <QComboBox>
#include <QLineEdit>

class TWlProfileFixture : public TDevicePageFixture {
public:
    TWlProfileFixture()
    {
        g_Var.DeviceMode = DEVICE_AP;
        g_Var.SetupMethod = TSetupMethod::Manual;
        g_Var.SelectedAp = SurveyEntry();
        g_Var.ResetIpConfig(g_Var.NewIp);
        g_Var.ResetWlConfig(g_Var.NewWl);
    }

    void CreateWlWizard()
    {
        RegisterStubPages();
        Use<TFrameSetWlMethod>(PageId::SetWlMethod);
        Use<TFrameWlProfile>(PageId::WlProfile);
        Form = std::make_unique<TFormMain>();
        SetApplicationMainWindow(Form.get());
        Settle();
    }
    // The container entered forward: on the SSID sub-page.
    void EnterProfile()
    {
        Form->ShowPage(Form->Page(PageId::SetWlMethod), PAGE_FORWARD, 0);
        Form->ShowPage(Form->Page(PageId::WlProfile), PAGE_FORWARD, 0);
        Settle();
    }

    TFrameWlProfile* Profile() const { return Page<TFrameWlProfile>(PageId::WlProfile); }
    TFrameBase* Current() const { return Profile()->CurrentSubPage; }
    QString CurrentName() const { return Current() ? Current()->objectName() : QStringLiteral("none"); }
    void Next() { Click(qobject_cast<TFrameBoxPage*>(Current())->BtnNext); }
    void Back() { Click(qobject_cast<TFrameBoxPage*>(Current())->BtnBack); }
    static void Click(TTrifaceBtn* button)
    {
        button->click();
        Settle();
    }

    // From the SSID sub-page on with these settings, to the key sub-page of
    // the security mode (the confirmation for none).
    void ToKeyPage(const QString& ssid, int mode, int security)
    {
        Profile()->FrameWlProfSSID1->EdtSSID->setText(ssid);
        Next();
        SelectComboByCode(Profile()->FrameWlProfWlMode1->CmbMode, mode);
        Next();
        SelectComboByCode(Profile()->FrameWlProfSecurity1->CmbSecurity, security);
        Next();
    }
    // ... and on to the confirmation with this key.
    void ToConfirm(const QString& ssid, int mode, int security, const QString& key = QString())
    {
        ToKeyPage(ssid, mode, security);
        if (security == 1)
            Profile()->FrameWlProfWEP1->EdtKey1->setText(key);
        if (security == 2)
            Profile()->FrameWlProfPSK1->EdtPassphrase->setText(key);
        if (security != 0)
            Next();
    }
};
