/*
 * Builds the login page and runs its login. The typed password goes into g_Var.Password, and then
 * m_Exchange runs a get-config exchange that logs in first. While Progress is set, WndProc hands
 * every message to m_Exchange so the exchange sees the device's replies. A result of 1 checks for
 * the factory password and asks the wizard to go forward. Any other result shows the login error
 * and puts focus back in the password box, and test mode (g_Var.NonWorking) still goes forward.
 */
#include "TFramePassword.h"
#include "AppMessage.h"
#include "CDebug.h"
#include "DeviceDefaults.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"
#include "TFormUDP.h"
#include "DeviceExchange.h"
#include "TTrifaceBtn.h"
#include "Timeouts.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>

namespace {
// Every character of the password shows as "*", not as the platform
// style's bullet.
class TStarPasswordStyle : public QProxyStyle {
public:
    // Only the password-character hint is replaced; every other hint goes to the wrapped style
    // unchanged.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QString FactoryPasswordText()
{
    // The explicit length takes exactly FactoryPassword.size() bytes as Latin-1, so the text does
    // not depend on a terminating zero.
    return QString::fromLatin1(FactoryPassword.data(), qsizetype(FactoryPassword.size()));
}
}

TFramePassword::TFramePassword(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxPassword = AddGroupBox("GBoxPassword", QString());
    LbPassword = AddLabel(GBoxPassword, "LbPassword", QStringLiteral("Password:"), QRect(32, 88, 121, 16));
    LbPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    EdtPassword = new QLineEdit(GBoxPassword);
    EdtPassword->setObjectName(QStringLiteral("EdtPassword"));
    EdtPassword->setGeometry(160, 85, 313, 21);
    // MaxPasswordLength is 16, so longer input is cut off as it is typed.
    EdtPassword->setMaxLength(MaxPasswordLength);
    // The style is parented to the edit so that it is destroyed with it; QWidget::setStyle does
    // not take ownership of the style.
    auto* stars = new TStarPasswordStyle;
    stars->setParent(EdtPassword);
    EdtPassword->setStyle(stars);
    // The star hint only applies once the echo mode is Password.
    EdtPassword->setEchoMode(QLineEdit::Password);

    // The label is created empty; PageEnter writes the hint into it on every entry.
    LbDefPswd = AddLabel(GBoxPassword, "LbDefPswd", QString(), QRect(160, 108, 313, 16));

    LbInfo1 = AddInfoLabel(GBoxPassword, "LbInfo1",
                           QStringLiteral("NOTE: For security purposed we recommend changing the default password "
                                          "after setup is complete."),
                           QRect(160, 132, 273, 57));
    LbInfo1->setFont(DesignFont(11, true));
    SetValueColour(LbInfo1);

    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnLogin = AddButton(this, "BtnLogin", QStringLiteral("Login"), 492, 288);
    connect(BtnLogin, &TTrifaceBtn::clicked, this, &TFramePassword::BtnLoginClick);
    SetDefaultButton(BtnLogin);
    LbPassword->setBuddy(EdtPassword);
}

QString TFramePassword::DefaultPasswordHint()
{
    return QStringLiteral("( default password : ") + FactoryPasswordText() + QStringLiteral(" )");
}

bool TFramePassword::WarnFactoryPassword()
{
    // The comparison is exact and case-sensitive, so any other password, including an empty one,
    // gives no warning.
    if (g_Var.Password != FactoryPasswordText())
        return false;
    AppError("MSG_FactoryPassword",
             "This device still has its factory password. Until you change it, anyone on your network can "
             "change the device's settings. Please change the device password after setup is complete.");
    return true;
}

void TFramePassword::LoadLayout() { LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnLogin}); }

bool TFramePassword::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // Only forward entry refills the box from g_Var.Password; coming back to the page keeps
    // whatever was typed last.
    if (direction == PAGE_FORWARD)
        EdtPassword->setText(g_Var.Password);
    LbDefPswd->setText(DefaultPasswordHint());
    return TFrameBase::PageEnter(from, direction, param);
}

void TFramePassword::PageShown(TFrameBase* from, int direction, LPARAM param)
{
    // Focus is set here, once the page is visible, rather than in PageEnter.
    FocusEdit(EdtPassword);
    TFrameBase::PageShown(from, direction, param);
}

void TFramePassword::BtnLoginClick()
{
    // The engine enciphers every request from now on with this password.
    g_Var.Password = EdtPassword->text();
    DebugLog("TFramePassword::BtnLoginClick()");
    // Log in, then read what the device has.
    const int result = m_Exchange.Run(*this, {
        .Wait = WAIT_GET_CONFIG,
        .Send = [] { FormUDP->SendGetConfig(Timeouts::WaitMs(Timeouts::GetConfig)); },
        .AlwaysLogIn = true,
    });
    DebugLog("TFramePassword::BtnLoginClick() result=%d", result);
    // Only 1 counts as success; any other value from Run is treated as a failed login.
    if (result == 1) {
        WarnFactoryPassword();
        PostWizardCmd(WIZ_NEXT);
        return;
    }
    AppError("ER_LOGIN", "Unable to login the deivce.");
    FocusEdit(EdtPassword);
    // Test mode moves on even after the error, so the later pages can be reached without a device.
    if (g_Var.NonWorking)
        PostWizardCmd(WIZ_NEXT);
}

bool TFramePassword::WndProc(TMessageEvent& msg)
{
    // Outside a running exchange, messages go straight to the base handler.
    if (Progress)
        m_Exchange.OnMessage(msg);
    return TFrameBase::WndProc(msg);
}
