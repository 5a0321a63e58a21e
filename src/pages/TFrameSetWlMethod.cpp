/*
 * Builds the page that asks whether wireless is set up by hand or by WPS, inside the group box
 * supplied by TFrameBoxPage. Next stores the choice in g_Var.SetupMethod and posts WIZ_NEXT.
 */
#include "TFrameSetWlMethod.h"
#include "ConfigTypes.h"
#include "GlobalVar.h"
#include "NavTables.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

TFrameSetWlMethod::TFrameSetWlMethod(QWidget* parent) : TFrameBoxPage(parent, "GBoxSetWlMethod", QString())
{
    LbSetWlInfo = AddLabel(GBox, "LbSetWlInfo", QStringLiteral("Wireless Configuration"), QRect(32, 32, 300, 16));
    RBtnManual = new QRadioButton(QStringLiteral("Manual Setup"), GBox);
    RBtnManual->setObjectName(QStringLiteral("RBtnManual"));
    RBtnManual->setGeometry(72, 59, 300, 17);
    RBtnWPS = new QRadioButton(QStringLiteral("Wi-Fi Protected Setup (WPS)"), GBox);
    RBtnWPS->setObjectName(QStringLiteral("RBtnWPS"));
    RBtnWPS->setGeometry(72, 88, 300, 17);
    LbSetWlMsg = AddInfoLabel(GBox, "LbSetWlMsg",
                              QStringLiteral("WPS automates the setup process between this device and another wireless "
                                             "adapter that supports WPS. Please note that your wireless adapter must "
                                             "support WPS in order for this technology to work. Not all adapters "
                                             "support WPS. Please refer to your wireless adapter\u2019s user guide to "
                                             "confirm this feature is support."),
                              QRect(88, 111, 441, 90));
    LbClickNext = AddLabel(GBox, "LbClickNext", QStringLiteral("Click Next to continue"), QRect(333, 236, 196, 16));
    LbClickNext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool TFrameSetWlMethod::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD) {
        // Forward entry resets the choice to Manual; coming back keeps the last choice.
        RBtnManual->setChecked(true);
        // DEVICE_AP picks the AP text, and every other mode picks the bridge text. Either way the
        // constructor's text is replaced from the [String] section, with an empty fallback.
        const char* key = g_Var.DeviceMode == DEVICE_AP ? "SetWlMethod_AP_MODE_MSG" : "SetWlMethod_BRIDGE_MODE_MSG";
        LbSetWlMsg->setText(g_Var.ReadSetting("String", key, QString()));
    }
    return TFrameBoxPage::PageEnter(from, direction, param);
}

void TFrameSetWlMethod::BtnNextClick()
{
    // The two radios share a parent, so at most one is checked. If neither is checked,
    // g_Var.SetupMethod keeps its earlier value.
    if (RBtnWPS->isChecked())
        g_Var.SetupMethod = TSetupMethod::Wps;
    else if (RBtnManual->isChecked())
        g_Var.SetupMethod = TSetupMethod::Manual;
    // The wizard is asked to go forward whatever the choice.
    PostWizardCmd(WIZ_NEXT);
}
