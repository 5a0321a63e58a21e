/*
 * The wizard window. It builds every registered page, loads the layouts, then posts itself
 * WIZ_NEXT so the first page is shown from the event loop. Next and back go through Go: it reads
 * the g_Var inputs, asks the profile page for its sub-page answer, looks up ForwardStep or
 * BackStep, and Navigate applies the step through ShowPage. Engine messages are passed on to
 * whichever page is current.
 */
#include "TFormMain.h"
#include "CDebug.h"
#include "Dialogs.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "MessageRoute.h"
#include "PageRegistry.h"
#include "SubPageHost.h"
#include "TFormRes.h"
#include "TFrameBase.h"
#include "TImage.h"
#include "WindowUtil.h"

#include <QCloseEvent>
#include <QKeyEvent>

TFormMain* FormMain = nullptr;

TFormMain::TFormMain(QWidget* parent)
    : TMessageWindow(parent, Qt::Window | Qt::FramelessWindowHint), ImgBG(new TImage(this))
{
    setObjectName(QStringLiteral("FormMain"));
    setAttribute(Qt::WA_QuitOnClose, false); // the launcher decides when the program ends
    setFont(DesignFont(11));
    ImgBG->setObjectName(QStringLiteral("ImgBG"));
    ImgBG->setGeometry(0, 0, 600, 450);
    ImgBG->SetAutoSize(true);
    DragWindowBy(this, ImgBG);
    CreatePages();
    // Only the first instance becomes FormMain, and the destructor clears it only for that same
    // instance.
    if (!FormMain)
        FormMain = this;
    FormCreate();
}

TFormMain::~TFormMain()
{
    DebugLog("TFormMain::FormDestroy()");
    for (const PageInfo& info : kWizardPages)
        if (TFrameBase* page = Page(info.Id))
            page->ReleasePage();
    if (FormMain == this)
        FormMain = nullptr;
}

void TFormMain::CreatePages()
{
    for (const PageInfo& info : kWizardPages) {
        PageFactory factory = RegisteredPage(info.Id);
        // Unregistered ids get no entry, so Page returns null for them and a step to them stays
        // put.
        if (!factory)
            continue;
        TFrameBase* page = factory(this);
        page->setObjectName(PageInstanceName(info.Id));
        // With this mark, captions stop at the page, and its controls' positions are read under
        // FormMain_<instance name>.
        MarkComponentOwner(page);
        page->setGeometry(0, 105, 600, 323);
        m_Pages[info.Id] = page;
    }
}

void TFormMain::FormCreate()
{
    DebugLog("TFormMain::FormCreate()");
    // Covers every page's controls too, under "FormMain_<page instance>".
    ApplyWindowLayout(this, ImgBG, FormRes ? FormRes->ImgBGMain : nullptr);
    for (const PageInfo& info : kWizardPages) {
        if (TFrameBase* page = Page(info.Id)) {
            page->LoadLayout();
            // Each page stays hidden until ShowPage switches to it.
            page->hide();
        }
    }
    SizeToContent(this, QSize(600, 450));
    // Where the launcher is; moved by hand, it keeps its place between openings.
    CentreOnScreen(this);
    // With no current page, CurrentPageId is None, and the posted forward command leads to the
    // License page once construction has finished.
    CurrentPage = nullptr;
    PostMessage(this, UM_WIZARD_CMD, WIZ_NEXT, 0);
}

TFrameBase* TFormMain::Page(PageId id) const
{
    auto it = m_Pages.find(id);
    return it == m_Pages.end() ? nullptr : it->second;
}

PageId TFormMain::CurrentPageId() const
{
    // A linear search over the map; a null CurrentPage matches no entry and gives None.
    for (const auto& [id, page] : m_Pages)
        if (page == CurrentPage)
            return id;
    return PageId::None;
}

bool TFormMain::ShowPage(TFrameBase* page, int direction, LPARAM param)
{
    // Re-showing the current page succeeds without calling PageLeave.
    if (page == CurrentPage)
        return true;
    // The old page can veto the switch, and the current page then stays as it is.
    if (CurrentPage && !CurrentPage->PageLeave(page, direction, param))
        return false;
    // A refusal to enter is not told to the old page: its PageLeave has run.
    return SwitchPage(CurrentPage, page, direction, param, "TFormMain::ShowPage()");
}

NavInputs TFormMain::ReadNavInputs() const
{
    NavInputs in;
    in.DeviceMode = g_Var.DeviceMode;
    in.ConfigStage = int32_t(g_Var.ConfigStage);
    in.SetupMethod = int32_t(g_Var.SetupMethod);
    if (TFrameBase* setup = Page(PageId::SetupMethod))
        in.StaticIpSelected = setup->StaticIpChosen();
    return in;
}

void TFormMain::CommitIpStage() { g_Var.CommitIpStage(); }

void TFormMain::Navigate(const NavStep& step, LPARAM param)
{
    // The commit runs before the target lookup, so the stage is committed even when the target
    // page is not registered.
    if (step.CommitIpStage)
        CommitIpStage();
    if (step.Action == NavStep::CloseWizard) {
        done(step.ModalResult);
        return;
    }
    if (step.Action != NavStep::Show)
        return;
    if (TFrameBase* target = Page(step.Target))
        ShowPage(target, step.Direction, param);
}

void TFormMain::GoNext(LPARAM param) { Go(PAGE_FORWARD, param); }

void TFormMain::GoBack(LPARAM param) { Go(PAGE_BACK, param); }

void TFormMain::Go(int direction, LPARAM param)
{
    const bool forward = direction == PAGE_FORWARD;
    NavInputs in = ReadNavInputs();
    const PageId current = CurrentPageId();
    // Only the profile page is asked. Its answer is fetched before the table lookup, because the
    // call itself may already move to another sub-page.
    if (current == PageId::WlProfile)
        if (auto* host = dynamic_cast<TSubPageHost*>(CurrentPage))
            in.SubPageAnswer = forward ? host->SubPageForward() : host->SubPageBack();
    Navigate(forward ? ForwardStep(current, in) : BackStep(current, in), param);
}

void TFormMain::HandleWizardCmd(WPARAM command, LPARAM param)
{
    switch (command) {
    case WIZ_EXIT: {
        const QString text = g_Var.MessageText("MSG_Exit", "Do you want to exit the Setup Wizard?");
        // Any answer other than IDNO counts as exit.
        const bool exit = ShowMessageBox(text, g_Var.MsgTitle, MsgIcon::None, MsgButtons::YesNo) != IDNO;
        DebugLog("TFormMain::HandleWizardCmd() exit asked: %s", exit ? "Yes" : "No");
        if (exit)
            done(1); // the launcher then ends the program
        break;
    }
    case WIZ_NEXT:
        GoNext(param);
        break;
    case WIZ_BACK:
        GoBack(param);
        break;
    default:
        break;
    }
}

bool TFormMain::WndProc(TMessageEvent& msg)
{
    if (msg.Msg == UM_WIZARD_CMD) {
        HandleWizardCmd(msg.WParam, msg.LParam);
        return true;
    }
    // Any other message is left unhandled. Engine messages count as handled even when no page is
    // current.
    if (!IsEngineMessage(msg.Msg))
        return false;
    if (CurrentPage) // the engine's messages are the page's
        msg.Result = SendMessage(CurrentPage, msg.Msg, msg.WParam, msg.LParam);
    return true;
}

// Escape does not close the wizard: only its pages' buttons do.
void TFormMain::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closed by the window manager (Alt+F4): back to the launcher, as a cancel.
void TFormMain::closeEvent(QCloseEvent* e)
{
    // Ignoring the event stops Qt from closing the window itself; done(2) gives the same result as
    // the back step from the first pages.
    e->ignore();
    if (isVisible())
        done(2);
}
