/*
 * The network name sub-page. Entering forward keeps the name's bytes in m_SsidBytes: the surveyed
 * access point's SSID for a client, the stored one for an access point. It then fills the edit, so
 * a client sees the surveyed name and an access point sees the "SSID" setting, which defaults to
 * the stored name. Each change of text is trimmed to MaxSsidBytes. Next checks the name, copies it
 * into NewWl and zeroes both channel fields.
 */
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
    if (TextToBytes(text, m_SsidBytes).size() <= MaxSsidBytes)
        return; // also the device's own name shown by its Latin-1 reading
    // When the prefix keeps every character, nothing is set. This also ends the second pass that
    // setText starts through textChanged.
    const QString fits = Utf8Prefix(text, MaxSsidBytes);
    if (fits.size() == text.size())
        return;
    // setText moves the cursor, so the old position is put back, clamped to the shorter text.
    const int cursor = std::min<int>(EdtSSID->cursorPosition(), int(fits.size()));
    EdtSSID->setText(fits);
    EdtSSID->setCursorPosition(cursor);
}

bool TFrameWlProfSSID::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD) {
        // DEVICE_WBRIDGE is the client case: its name comes from the survey, not from the settings
        // file.
        const bool client = g_Var.DeviceMode == DEVICE_WBRIDGE;
        m_SsidBytes = client ? FieldBytes(g_Var.SelectedAp.Ssid) : FieldBytes(g_Var.NewWl.WL_SSID);
        const QString proposed = g_Var.ReadSetting("Setting", "SSID", BytesToText(m_SsidBytes));
        EdtSSID->setText(client ? BytesToText(m_SsidBytes) : proposed);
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
    if (const MessageRef* refusal = SsidRefusal(EdtSSID->text(), m_SsidBytes)) {
        AppError(refusal->Key, refusal->Default);
        FocusEdit(EdtSSID);
        return;
    }
    CopyQText(g_Var.NewWl.WL_SSID, EdtSSID->text(), m_SsidBytes);
    // A newly accepted name resets both channel fields to 0.
    g_Var.NewWl.WL_STD_CH = 0;
    g_Var.NewWl.WL_EXT_CH = 0;
    PostWizardCmd(WIZ_NEXT);
}
