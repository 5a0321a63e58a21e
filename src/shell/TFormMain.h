#pragma once
// The wizard window: one borderless 600 x 450 window that holds every page
// at once and shows exactly one. It owns the page sequence (the tables of
// NavTables.h) and relays the protocol engine's messages to the page on show.
#include "NavTables.h"
#include "WinMsg.h"
#include <QDialog>
#include <map>

class TFrameBase;
class TImage;

class TFormMain : public TMessageWindow<QDialog> {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    bool ShowPage(TFrameBase* page, int direction, LPARAM param);
    void GoNext(LPARAM param);
    void GoBack(LPARAM param);
    void HandleWizardCmd(WPARAM command, LPARAM param);
    bool WndProc(TMessageEvent& msg) override;

    // The registered page with this id, or null.
    TFrameBase* Page(PageId id) const;
    PageId CurrentPageId() const;

    TImage* ImgBG;
    TFrameBase* CurrentPage = nullptr; // not owned; null until the first switch

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreatePages();
    void FormCreate();
    NavInputs ReadNavInputs() const;
    void CommitIpStage();
    void Navigate(const NavStep& step, LPARAM param);
    // One step through the page tables (PAGE_FORWARD or PAGE_BACK); on the
    // profile pages their container answers first.
    void Go(int direction, LPARAM param);

    std::map<PageId, TFrameBase*> m_Pages;
};

extern TFormMain* FormMain;
