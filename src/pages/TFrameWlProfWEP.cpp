/*
 * The WEP sub-page. The length combo has code 0 for 64-bit and 1 for 128-bit, and the key edit's
 * maximum length follows that choice. The authentication list is rebuilt on each forward entry and
 * offers Auto only to an access point. Next checks the key and stores length, key and
 * authentication in NewWl.
 */
#include "TFrameWlProfWEP.h"
#include "AppMessage.h"
#include "GlobalVar.h"
#include "InputChecks.h"
#include "Layout.h"
#include "NavTables.h"
#include "TextUtil.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
// Code of the Auto authentication item, listed only for an access point.
constexpr int AuthAuto = 2;
}

TFrameWlProfWEP::TFrameWlProfWEP(QWidget* parent)
    : TFrameBoxPage(parent, "GBoxWEP", QStringLiteral("Wireless Security"))
{
    LbWEP = AddCaption("LbWEP", QStringLiteral("WEP Key Length:"), 32, 88);
    CmbWEP = AddDropDown("CmbWEP", 160, 85, 145);
    LbWEPKey = AddCaption("LbWEPKey", QStringLiteral("WEP Key:"), 32, 126);
    EdtKey1 = AddEdit("EdtKey1", 160, 123, 242, WepHex64Digits);
    LbAuthen = AddCaption("LbAuthen", QStringLiteral("Authentication:"), 32, 168);
    CmbAuthen = AddDropDown("CmbAuthen", 159, 165, 145);
    connect(CmbWEP, &QComboBox::activated, this, &TFrameWlProfWEP::CmbWEPSelect);
}

void TFrameWlProfWEP::LoadLayout()
{
    CmbWEP->clear();
    AddCodeItem(CmbWEP, g_Var.WEP64, 0);
    AddCodeItem(CmbWEP, g_Var.WEP128, 1);
    TFrameBoxPage::LoadLayout();
}

bool TFrameWlProfWEP::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD) {
        const bool ap = g_Var.DeviceMode == DEVICE_AP;
        CmbAuthen->clear();
        AddCodeItem(CmbAuthen, g_Var.AuthenOpen, 0);
        AddCodeItem(CmbAuthen, g_Var.AuthenShared, 1);
        if (ap)
            AddCodeItem(CmbAuthen, g_Var.AuthenAuto, AuthAuto);
        if (!SelectComboByCode(CmbWEP, g_Var.NewWl.WL_WEPKEY_LEN))
            SelectComboByCode(CmbWEP, 0);
        // This must come before the key is filled: CmbWEPSelect clears the edit, so calling it
        // after setText would wipe the stored key.
        CmbWEPSelect();
        EdtKey1->setText(FieldQText(g_Var.NewWl.WL_WEPKEY));
        // A client always gets Open (0). An access point gets its stored mode, or Auto when that
        // code is not in the list.
        if (!ap || !SelectComboByCode(CmbAuthen, g_Var.NewWl.WL_AUTH_MODE))
            SelectComboByCode(CmbAuthen, ap ? AuthAuto : 0);
    }
    return TFrameBoxPage::PageEnter(from, direction, param);
}

void TFrameWlProfWEP::PageShown(TFrameBase* from, int direction, LPARAM param)
{
    FocusEdit(EdtKey1);
    TFrameBoxPage::PageShown(from, direction, param);
}

void TFrameWlProfWEP::CmbWEPSelect()
{
    // Length code 1 allows WepHex128Digits, and any other code allows WepHex64Digits. The edit is
    // cleared so a key typed for one length does not carry over.
    EdtKey1->setMaxLength(SelectedCode(CmbWEP, 0) == 1 ? WepHex128Digits : WepHex64Digits);
    EdtKey1->clear();
}

void TFrameWlProfWEP::BtnNextClick()
{
    const QString key = EdtKey1->text();
    const QByteArray stored = FieldBytes(g_Var.NewWl.WL_WEPKEY);
    // The edit's maximum length is how the check learns which key length was chosen.
    if (const MessageRef* refusal = WepKeyRefusal(key, EdtKey1->maxLength(), stored)) {
        FocusEdit(EdtKey1);
        const QString general = g_Var.MessageText(MsgWepKey.Key, MsgWepKey.Default);
        // The text is the "Message" setting named by the refusal's key, falling back to the
        // general WEP key message.
        AppErrorText(g_Var.ReadSetting("Message", refusal->Key, general));
        return;
    }
    g_Var.NewWl.WL_WEPKEY_LEN = SelectedCode(CmbWEP, 0);
    CopyQText(g_Var.NewWl.WL_WEPKEY, key, stored);
    g_Var.NewWl.WL_AUTH_MODE = SelectedCode(CmbAuthen, AuthAuto);
    PostWizardCmd(WIZ_NEXT);
}
