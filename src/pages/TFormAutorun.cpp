/*
 * A frameless start window with skinned picture buttons. Setup Wizard hides it and runs the main
 * wizard modally, and User Guide unfolds two hidden sub-entries while moving the buttons below it
 * down. The guide and registration entries open targets read from the settings. FormCreate applies
 * the button faces and layout from FormRes, and WndProc passes the window's messages on to the
 * wizard. The first instance becomes the global FormAutorun until it is destroyed, and an accepted
 * close emits Closed.
 */
#include "TFormAutorun.h"
#include "GlobalVar.h"
#include "MessageRoute.h"
#include "Shell.h"
#include "TFormMain.h"
#include "TFormRes.h"
#include "TGWImage.h"
#include "TTrifaceBtn.h"
#include "TUserGuide.h"
#include "WindowUtil.h"

#include <QCloseEvent>
#include <QTimer>

TFormAutorun* FormAutorun = nullptr;

TFormAutorun::TFormAutorun(QWidget* parent) : TMessageWindow(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FormAutorun"));
    setAttribute(Qt::WA_QuitOnClose, false); // Closed() ends the program
    setFont(DesignFont(11));

    ImgBG = new TImage(this);
    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    ImgBG->setGeometry(0, 0, 600, 450);
    ImgBG->SetAutoSize(true);
    // Dragging the background picture moves the borderless window.
    DragWindowBy(this, ImgBG);

    // The two sub-entries sit just under the User Guide button, which ends at y 174, and stay
    // hidden until BtnUGClick unfolds them.
    BtnUG_UG = AddSubEntry("BtnUG_UG", QRect(356, 175, 197, 21));
    BtnUG_QIG = AddSubEntry("BtnUG_QIG", QRect(356, 195, 197, 21));
    BtnSetupWizard = AddPictureButton("BtnSetupWizard", QRect(356, 94, 197, 32));
    BtnUG = AddPictureButton("BtnUG", QRect(356, 143, 197, 31));
    BtnProductReg = AddPictureButton("BtnProductReg", QRect(356, 237, 197, 30));
    BtnExit = AddPictureButton("BtnExit", QRect(356, 284, 197, 31));
    // Their texts are part of their pictures; screen readers get them here.
    BtnSetupWizard->setAccessibleName(QStringLiteral("Setup Wizard"));
    BtnUG->setAccessibleName(QStringLiteral("User Guide"));
    BtnProductReg->setAccessibleName(QStringLiteral("Product Registration"));
    BtnExit->setAccessibleName(QStringLiteral("Exit"));
    BtnUG_UG->setAccessibleName(QStringLiteral("User Guide document"));
    BtnUG_QIG->setAccessibleName(QStringLiteral("Quick Installation Guide"));

    TimerInstAcrobat = new QTimer(this);
    TimerInstAcrobat->setObjectName(QStringLiteral("TimerInstAcrobat"));
    // The timer is handed to TUserGuide; only its 2-second interval is set here.
    TimerInstAcrobat->setInterval(2000);
    UserGuide = new TUserGuide(TimerInstAcrobat, this);

    connect(BtnSetupWizard, &TTrifaceBtn::clicked, this, &TFormAutorun::BtnSetupWizardClick);
    connect(BtnUG, &TTrifaceBtn::clicked, this, &TFormAutorun::BtnUGClick);
    connect(BtnProductReg, &TTrifaceBtn::clicked, this, &TFormAutorun::BtnProductRegClick);
    connect(BtnExit, &TTrifaceBtn::clicked, this, &TFormAutorun::BtnExitClick);
    connect(BtnUG_UG, &TGWImage::Clicked, this, &TFormAutorun::BtnUG_UGClick);
    connect(BtnUG_QIG, &TGWImage::Clicked, this, &TFormAutorun::BtnUG_QIGClick);

    // Only the first window registers itself as FormAutorun, and the destructor clears the global
    // only while it still points to this window.
    if (!FormAutorun)
        FormAutorun = this;
    // Skinning runs last, once every child it configures exists.
    FormCreate();
}

TFormAutorun::~TFormAutorun()
{
    if (FormAutorun == this)
        FormAutorun = nullptr;
}

TTrifaceBtn* TFormAutorun::AddPictureButton(const char* name, const QRect& geometry)
{
    auto* button = new TTrifaceBtn(this);
    button->setObjectName(QString::fromLatin1(name));
    button->SetBounds(geometry.left(), geometry.top(), geometry.width(), geometry.height());
    return button;
}

TGWImage* TFormAutorun::AddSubEntry(const char* name, const QRect& geometry)
{
    auto* entry = new TGWImage(this);
    entry->setObjectName(QString::fromLatin1(name));
    entry->setGeometry(geometry);
    entry->SetImageSource(gsrcImage);
    entry->SetMouseOverEffect(true);
    entry->setCursor(Qt::PointingHandCursor);
    entry->setFocusPolicy(Qt::StrongFocus); // reachable by keyboard once unfolded
    entry->hide();
    return entry;
}

void TFormAutorun::FormCreate()
{
    if (FormRes) {
        const struct {
            TTrifaceBtn* Button;
            TImage* Normal;
            TImage* Active;
        } faces[] = {
            {BtnSetupWizard, FormRes->ImgBtnSetupWizardN, FormRes->ImgBtnSetupWizardD},
            {BtnUG, FormRes->ImgBtnUGN, FormRes->ImgBtnUGD},
            {BtnProductReg, FormRes->ImgBtnProductRegN, FormRes->ImgBtnProductRegD},
            {BtnExit, FormRes->ImgBtnExitN, FormRes->ImgBtnExitD},
        };
        for (const auto& f : faces)
            SetSkinFaces(f.Button, f.Normal->Picture(), f.Active->Picture(), f.Active->Picture());
        BtnUG_UG->SetImage(TGWImage::IdxNormal, FormRes->ImgBtnUG_UGN);
        BtnUG_UG->SetImage(TGWImage::IdxHover, FormRes->ImgBtnUG_UGD);
        BtnUG_QIG->SetImage(TGWImage::IdxNormal, FormRes->ImgBtnUG_QIGN);
        BtnUG_QIG->SetImage(TGWImage::IdxHover, FormRes->ImgBtnUG_QIGD);
    }
    // Without FormRes the buttons get no faces and the layout gets no background picture. 600 by
    // 450 is the background's design size set above.
    ApplyWindowLayout(this, ImgBG, FormRes ? FormRes->ImgBGAutorun : nullptr);
    SizeToContent(this, QSize(600, 450));
    CentreOnScreen(this);
    OrderTabsTopToBottom(this);
}

bool TFormAutorun::WndProc(TMessageEvent& msg) { return RelayToWizard(msg); }

void TFormAutorun::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    // Closed is emitted only when the close was accepted, so a refused close leaves the window in
    // place.
    if (e->isAccepted())
        emit Closed();
}

void TFormAutorun::BtnSetupWizardClick()
{
    // WizardWanted is emitted even when there is no main form to show.
    emit WizardWanted();
    if (!FormMain)
        return;
    // The start window is hidden while the modal wizard runs.
    hide();
    // 1: the user confirmed the exit question on a page; anything else
    // (Back on the first pages) comes back here, the wizard keeping its page.
    if (FormMain->exec() == 1)
        close();
    else
        show();
}

void TFormAutorun::BtnUGClick()
{
    // Each click toggles the menu. Opening moves Product Registration and Exit down by SubMenuDrop
    // and closing moves them back by the same amount, so their positions stay paired with the
    // flag.
    SubMenuOpened = !SubMenuOpened;
    const int dy = SubMenuOpened ? SubMenuDrop : -SubMenuDrop;
    for (TTrifaceBtn* button : {BtnProductReg, BtnExit})
        button->move(button->x(), button->y() + dy);
    BtnUG_UG->setVisible(SubMenuOpened);
    BtnUG_QIG->setVisible(SubMenuOpened);
    OrderTabsTopToBottom(this); // the entries sit between User Guide and what moved down
}

void TFormAutorun::BtnUG_UGClick() { UserGuide->Open(); }

void TFormAutorun::BtnUG_QIGClick()
{
    // A relative folder is the program's: the disc runs from there.
    ShellOpen(ShellTarget(g_Var.ReadSetting("Product", "QIG", QStringLiteral("QIG")), g_Var.ExePath));
}

void TFormAutorun::BtnProductRegClick()
{
    const QString registration = g_Var.ReadSetting("Product", "ProductReg", QString());
    // With no registration setting the button does nothing.
    if (!registration.isEmpty())
        ShellOpen(ShellTarget(registration, g_Var.ExePath));
}

void TFormAutorun::BtnExitClick() { close(); }
