/*
 * Builds the closing page: a large congratulation, Exit placed where Next usually sits, Back, and
 * a Next button that is hidden but still posts WIZ_NEXT.
 */
#include "TFrameSuccess.h"
#include "TTrifaceBtn.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QLabel>

TFrameSuccess::TFrameSuccess(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxSuccess = AddGroupBox("GBoxSuccess", QString());
    LbSuccess1 = AddLabel(GBoxSuccess, "LbSuccess1", QStringLiteral("Congratulations!"), QRect(32, 32, 505, 29));
    LbSuccess1->setFont(DesignFont(24));
    LbSuccess2 = AddInfoLabel(GBoxSuccess, "LbSuccess2",
                              QStringLiteral("Your 300Mbps Wireless Airlume-Linker(TM) is Now Configured"),
                              QRect(32, 75, 505, 113));
    LbSuccess2->setFont(DesignFont(20));
    // Exit sits where Next usually is: this is the end of the sequence.
    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 492, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Next"), 285, 288, WIZ_NEXT);
    // Next is hidden rather than omitted, so LoadLayout still skins it and the field stays valid.
    BtnNext->hide();
}

void TFrameSuccess::LoadLayout() { LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnNext}); }
