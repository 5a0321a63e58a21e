#include "TFrameWlProfSSID.h"
#include "AppMessage.h"
#include "GlobalVar.h"
#include "InputChecks.h"
#include "Layout.h"
#include "NavTables.h"
#include "TextUtil.h"

#include <QLineEdit>

TFrameWlProfSSID::TFrameWlProfSSID(QWidget* parent)
    : TFrameBoxPage(parent, "GBoxSSID", QStringLiteral("Wireless Network"))
{
    LbSSID = AddCaption("LbSSID", QStringLiteral("SSID:"), 32, 88);
    EdtSSID = AddEdit("EdtSSID", 160, 85, 266, MaxSsidBytes);
    connect(EdtSSID, &QLineEdit::textChanged, this, &TFrameWlProfSSID::LimitSsidBytes);
}

void TFrameWlProfSSID::LimitSsidBytes()
{
    const QString text = EdtSSID->text();
    const QString fits = Utf8Prefix(text, MaxSsidBytes);
    if (fits.size() == text.size())
        return;
    const int cursor = std::min<int>(EdtSSID->cursorPosition(), int(fits.size()));
    EdtSSID->setText(fits);
    EdtSSID->setCursorPosition(cursor);
}

bool TFrameWlProfSSID::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD) {
        const QString proposed = g_Var.ReadSetting("Setting", "SSID", FieldQText(g_Var.NewWl.WL_SSID));
        EdtSSID->setText(g_Var.DeviceMode == DEVICE_WBRIDGE ? FieldQText(g_Var.SelectedAp.Ssid) : proposed);
    }
    return TFrameBoxPage::PageEnter(from, direction, param);
}

void TFrameWlProfSSID::PageShown(TFrameBase* from, int direction, LPARAM param)
{
    FocusEdit(EdtSSID);
    TFrameBoxPage::PageShown(from, direction, param);
}

void TFrameWlProfSSID::BtnNextClick()
{
    if (const MessageRef* refusal = SsidRefusal(EdtSSID->text())) {
        AppError(refusal->Key, refusal->Default);
        FocusEdit(EdtSSID);
        return;
    }
    CopyQText(g_Var.NewWl.WL_SSID, EdtSSID->text());
    g_Var.NewWl.WL_STD_CH = 0;
    g_Var.NewWl.WL_EXT_CH = 0;
    PostWizardCmd(WIZ_NEXT);
}
