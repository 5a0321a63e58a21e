#include "TFrameWlProfWEP.h"
#include "AppMessage.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"
#include "TextUtil.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
constexpr int Hex64Digits = 10;
constexpr int Hex128Digits = 26;
constexpr int AuthAuto = 2;
}

TFrameWlProfWEP::TFrameWlProfWEP(QWidget* parent)
    : TFrameBoxPage(parent, "GBoxWEP", QStringLiteral("Wireless Security"))
{
    LbWEP = AddCaption("LbWEP", QStringLiteral("WEP Key Length:"), 32, 88);
    CmbWEP = AddDropDown("CmbWEP", 160, 85, 145);
    LbWEPKey = AddCaption("LbWEPKey", QStringLiteral("WEP Key:"), 32, 126);
    EdtKey1 = AddEdit("EdtKey1", 160, 123, 242, Hex64Digits);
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
        CmbWEPSelect();
        EdtKey1->setText(FieldQText(g_Var.NewWl.WL_WEPKEY));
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
    EdtKey1->setMaxLength(SelectedCode(CmbWEP, 0) == 1 ? Hex128Digits : Hex64Digits);
    EdtKey1->clear();
}

const char* TFrameWlProfWEP::KeyRefusal(const QString& key, int maxLength, QByteArrayView stored)
{
    const qsizetype length = key.size();
    // A text key goes to the device byte for byte and sets the key length:
    // only single-byte characters keep it 5 or 13 bytes.
    if (length == maxLength / 2 && IsPrintableAscii(key))
        return nullptr;
    if (stored.size() == maxLength / 2 && key == BytesToText(stored))
        return nullptr;
    if (length == maxLength && IsHexText(key))
        return nullptr;
    const bool wide = maxLength == Hex128Digits;
    if (length == maxLength)
        return wide ? "ER_WEP128Hex" : "ER_WEP64Hex";
    return wide ? "ER_WEP128" : "ER_WEP64";
}

void TFrameWlProfWEP::BtnNextClick()
{
    const QString key = EdtKey1->text();
    const QByteArray stored = FieldBytes(g_Var.NewWl.WL_WEPKEY);
    if (const char* refusal = KeyRefusal(key, EdtKey1->maxLength(), stored)) {
        FocusEdit(EdtKey1);
        const QString general = g_Var.MessageText("ER_WEPKey", "You have entered an incorrect WEP key. Please try again.");
        AppErrorText(g_Var.ReadSetting("Message", refusal, general));
        return;
    }
    g_Var.NewWl.WL_WEPKEY_LEN = SelectedCode(CmbWEP, 0);
    CopyQText(g_Var.NewWl.WL_WEPKEY, key, stored);
    g_Var.NewWl.WL_AUTH_MODE = SelectedCode(CmbAuthen, AuthAuto);
    PostWizardCmd(WIZ_NEXT);
}
