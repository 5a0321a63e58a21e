#include "TFrameBase.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"
#include "TFormProgress.h"
#include "TFormRes.h"
#include "TImage.h"
#include "TTrifaceBtn.h"

TFrameBase::TFrameBase(QWidget* parent) : QFrame(parent)
{
    resize(600, 323);
}

QString TFrameBase::SectionName() const { return QString::fromLatin1(metaObject()->className()); }

void TFrameBase::LoadLayout()
{
    if (!g_Var.Ini)
        return;
    TIniLock lock(*g_Var.Ini);
    ApplyCaptions(this, SectionName(), lock.File());
}

void TFrameBase::ReleasePage() {}

bool TFrameBase::PageEnter(TFrameBase* from, int direction, LPARAM)
{
    if (direction == PAGE_FORWARD)
        PrevPage = from;
    return true;
}

void TFrameBase::PageShown(TFrameBase*, int, LPARAM) {}

bool TFrameBase::PageLeave(TFrameBase*, int direction, LPARAM)
{
    if (direction == PAGE_BACK)
        PrevPage = nullptr;
    return true;
}

void TFrameBase::PageHidden(TFrameBase*, int, LPARAM) {}

bool TFrameBase::WndProc(TMessageEvent&) { return false; }

bool TFrameBase::event(QEvent* e)
{
    if (DispatchMessageEvent(e, *this))
        return true;
    return QFrame::event(e);
}

void TFrameBase::PostWizardCmd(WPARAM command)
{
    PostMessage(ApplicationMainWindow(), UM_WIZARD_CMD, command, 0);
}

int TFrameBase::RunProgress(const std::function<void()>& work)
{
    TFormProgress dialog;
    Progress = &dialog;
    dialog.OnWork = work;
    const int result = dialog.ShowCentered(this);
    Progress = nullptr;
    return result;
}

void TFrameBase::EndProgress(int result)
{
    if (Progress)
        Progress->done(result);
}

void TFrameBase::SetPageBackground(TImage* image)
{
    if (FormRes && image)
        image->Assign(FormRes->ImgFrameBG);
}

void TFrameBase::SetButtonFaces(std::initializer_list<TTrifaceBtn*> buttons)
{
    if (!FormRes)
        return;
    for (TTrifaceBtn* button : buttons) {
        button->SetFace(FormRes->ImgBtnN->Picture());
        button->SetFaceOver(FormRes->ImgBtnH->Picture());
        button->SetFaceDown(FormRes->ImgBtnD->Picture());
    }
}
