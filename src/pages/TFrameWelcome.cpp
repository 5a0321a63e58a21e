/*
 * Lays out the welcome page: a background, a greeting in an 18-point bold font, and Exit, User
 * Guide and Start buttons. Start is the default button, and the User Guide button opens the guide
 * helper, which is handed a two-second timer.
 */
#include "TFrameWelcome.h"
#include "TTrifaceBtn.h"
#include "TUserGuide.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>

TFrameWelcome::TFrameWelcome(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxWelcome = AddGroupBox("GBoxWelcome", QStringLiteral("Welcome"));
    LbInfo1 = AddInfoLabel(GBoxWelcome, "LbInfo1", QStringLiteral("Welcome to the Setup Wizard for your KVA-409RX."),
                           QRect(40, 48, 481, 81));
    LbInfo1->setFont(DesignFont(18, true));
    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnUG = AddButton(this, "BtnUG", QStringLiteral("User Guide"), 389, 288);
    BtnUG->hide();
    BtnStart = AddButton(this, "BtnStart", QStringLiteral("Start"), 492, 288, WIZ_NEXT);
    SetDefaultButton(BtnStart);
    // The timer is created stopped, with a 2000 ms interval. This page never starts it; it only
    // passes it to TUserGuide.
    TimerInstAcrobat = new QTimer(this);
    TimerInstAcrobat->setObjectName(QStringLiteral("TimerInstAcrobat"));
    TimerInstAcrobat->setInterval(2000);
    UserGuide = new TUserGuide(TimerInstAcrobat, this);
    connect(BtnUG, &TTrifaceBtn::clicked, UserGuide, &TUserGuide::Open);
}

// The skin covers the background and all three buttons, including the hidden User Guide button.
void TFrameWelcome::LoadLayout() { LoadSkinnedLayout(ImgBG, {BtnExit, BtnUG, BtnStart}); }
