/*
 * Hosts the manual wireless set-up as hidden child sub-pages sharing one 600x323 area;
 * CurrentSubPage is the one shown. Going forward runs SSID, wireless mode and security, then WEP,
 * PSK or straight to confirmation depending on NewWl.WL_SECURITY_MODE. SubPageForward and
 * SubPageBack return true only when the wizard itself should leave this page. UDP messages are
 * passed on to the sub-page shown.
 */
#include "TFrameWlProfile.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"
#include "TFrameWlProfConfirm.h"
#include "TFrameWlProfPSK.h"
#include "TFrameWlProfSSID.h"
#include "TFrameWlProfSecurity.h"
#include "TFrameWlProfWEP.h"
#include "TFrameWlProfWlMode.h"

namespace {
// Creates a sub-page as a hidden child of container, with its object name and a fixed 600x323
// geometry at the origin.
template <typename Page>
Page* AddSubPage(QWidget* container, const char* name)
{
    auto* page = new Page(container);
    page->setObjectName(QString::fromLatin1(name));
    MarkComponentOwner(page);
    page->setGeometry(0, 0, 600, 323);
    page->hide();
    return page;
}
}

TFrameWlProfile::TFrameWlProfile(QWidget* parent) : TFrameBase(parent)
{
    // No band sub-page: no step of the sequence ever shows it.
    FrameWlProfSSID1 = AddSubPage<TFrameWlProfSSID>(this, "FrameWlProfSSID1");
    FrameWlProfSecurity1 = AddSubPage<TFrameWlProfSecurity>(this, "FrameWlProfSecurity1");
    FrameWlProfWEP1 = AddSubPage<TFrameWlProfWEP>(this, "FrameWlProfWEP1");
    FrameWlProfPSK1 = AddSubPage<TFrameWlProfPSK>(this, "FrameWlProfPSK1");
    FrameWlProfConfirm1 = AddSubPage<TFrameWlProfConfirm>(this, "FrameWlProfConfirm1");
    FrameWlProfWlMode1 = AddSubPage<TFrameWlProfWlMode>(this, "FrameWlProfWlMode1");
}

QList<TFrameBase*> TFrameWlProfile::SubPages() const
{
    return {FrameWlProfSSID1, FrameWlProfSecurity1, FrameWlProfWEP1,
            FrameWlProfPSK1,  FrameWlProfConfirm1,  FrameWlProfWlMode1};
}

void TFrameWlProfile::LoadLayout()
{
    for (TFrameBase* page : SubPages()) {
        page->LoadLayout();
        // Each sub-page is hidden again after its layout loads, so only SwitchSubPage makes one
        // visible.
        page->hide();
    }
    TFrameBase::LoadLayout();
}

void TFrameWlProfile::ReleasePage()
{
    for (TFrameBase* page : SubPages())
        page->ReleasePage();
    TFrameBase::ReleasePage();
}

void TFrameWlProfile::PageShown(TFrameBase* from, int direction, LPARAM param)
{
    // Only a forward arrival restarts at SSID. Coming back keeps the sub-page that was last shown.
    if (direction == PAGE_FORWARD)
        SwitchSubPage(FrameWlProfSSID1, PAGE_FORWARD);
    TFrameBase::PageShown(from, direction, param);
}

bool TFrameWlProfile::WndProc(TMessageEvent& msg)
{
    // The sub-page's answer becomes msg.Result before the base class handles the message too.
    if ((msg.Msg == UM_UDP_REPLY || msg.Msg == UM_UDP_TIMEOUT || msg.Msg == UM_UDP_EVENT) && CurrentSubPage)
        msg.Result = SendMessage(CurrentSubPage, msg.Msg, msg.WParam, msg.LParam);
    return TFrameBase::WndProc(msg);
}

bool TFrameWlProfile::SwitchSubPage(TFrameBase* page, int direction)
{
    return SwitchPage(CurrentSubPage, page, direction, 0, "TFrameWlProfile::SwitchSubPage()");
}

TFrameBase* TFrameWlProfile::NextSubPage() const
{
    if (CurrentSubPage == FrameWlProfSSID1)
        return FrameWlProfWlMode1;
    if (CurrentSubPage == FrameWlProfWlMode1)
        return FrameWlProfSecurity1;
    if (CurrentSubPage == FrameWlProfSecurity1) {
        // These are the security page's codes. An unknown code gives null, so SubPageForward stays
        // put.
        switch (g_Var.NewWl.WL_SECURITY_MODE) {
        case 0:
            return FrameWlProfConfirm1;
        case 1:
            return FrameWlProfWEP1;
        case 2:
            return FrameWlProfPSK1;
        default:
            return nullptr;
        }
    }
    if (CurrentSubPage == FrameWlProfWEP1 || CurrentSubPage == FrameWlProfPSK1)
        return FrameWlProfConfirm1;
    return nullptr;
}

bool TFrameWlProfile::SubPageForward()
{
    if (!CurrentSubPage)
        return false;
    // A refusing PageLeave keeps both the sub-page and the wizard page where they are.
    if (!CurrentSubPage->PageLeave(nullptr, PAGE_FORWARD, 0))
        return false;
    // Only leaving the confirmation returns true and moves the wizard on. Every other step stays
    // inside this page.
    if (CurrentSubPage == FrameWlProfConfirm1)
        return true;
    if (TFrameBase* next = NextSubPage())
        SwitchSubPage(next, PAGE_FORWARD);
    return false;
}

bool TFrameWlProfile::SubPageBack()
{
    TFrameBase* previous = nullptr;
    if (CurrentSubPage) {
        // Back follows the sub-page's PrevPage link, taken before the page is left.
        previous = CurrentSubPage->PrevPage;
        if (!CurrentSubPage->PageLeave(nullptr, PAGE_BACK, 0))
            return false;
    }
    // At SSID, or with no previous link, Back is handed to the wizard.
    if (!previous || CurrentSubPage == FrameWlProfSSID1)
        return true;
    SwitchSubPage(previous, PAGE_BACK);
    return false;
}
