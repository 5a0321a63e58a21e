/*
 * Builds both tutorial pages from one base class. TTutorialPage lays out the background, one
 * picture and three buttons. Each subclass names its picture and returns the matching FormRes
 * image from SkinPicture. When [Setting] SkipTutorial is true, entering a page posts a move onward
 * in the same direction.
 */
#include "TFrameTutorial.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "TFormRes.h"
#include "TImage.h"
#include "TTrifaceBtn.h"

TTutorialPage::TTutorialPage(QWidget* parent, const char* pictureName, const QRect& pictureGeometry)
    : TFrameBase(parent)
{
    ImgBG = AddBackground();
    Picture = new TImage(this);
    Picture->setObjectName(QString::fromLatin1(pictureName));
    Picture->setGeometry(pictureGeometry);
    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Next"), 492, 288, WIZ_NEXT);
}

void TTutorialPage::LoadLayout()
{
    // Without FormRes or its picture, the picture widget is left as it was.
    if (const TImage* picture = SkinPicture())
        Picture->ShowFrom(picture);
    LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnNext});
}

bool TTutorialPage::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    // Without an Ini file the tutorial is never skipped.
    const bool skip =
        g_Var.Ini && g_Var.Ini->ReadBool(QStringLiteral("Setting"), QStringLiteral("SkipTutorial"), false);
    if (skip)
        PostWizardCmd(direction == PAGE_FORWARD ? WIZ_NEXT : WIZ_BACK);
    return TFrameBase::PageEnter(from, direction, param);
}

TFrameTutorial::TFrameTutorial(QWidget* parent) : TTutorialPage(parent, "ImgTutorial", QRect(42, 10, 516, 270))
{
    // The subclass field is only another name for the picture made by the base constructor.
    ImgTutorial = Picture;
}

const TImage* TFrameTutorial::SkinPicture() const { return FormRes ? FormRes->ImgTutorial : nullptr; }

TFrameTutorial2::TFrameTutorial2(QWidget* parent)
    : TTutorialPage(parent, "ImgTutorial2", QRect(16, 24, 553, 240))
{
    ImgTutorial2 = Picture;
}

const TImage* TFrameTutorial2::SkinPicture() const { return FormRes ? FormRes->ImgTutorial2 : nullptr; }
