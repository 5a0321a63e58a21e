#pragma once
// The base of every wizard page and the contract by which the wizard window
// drives it: six operations, called in the order SwitchPage (below) gives.
// A page that overrides one calls the base operation as part of it.
//
// Pages talk to the wizard only by posting UM_WIZARD_CMD to the
// application's main window (PostWizardCmd), and receive the protocol
// engine's messages in WndProc.
#include "WinMsg.h"
#include <QFrame>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QGroupBox;
class QLabel;
class QRadioButton;
class TFormProgress;
class TImage;
class TTrifaceBtn;

class TFrameBase : public TMessageWindow<QFrame> {
    Q_OBJECT
public:
    explicit TFrameBase(QWidget* parent = nullptr);

    // The page from which this page was last entered going forward; null at
    // creation and after this page is left going back.
    TFrameBase* PrevPage = nullptr;

    // Captions from the settings section named after the page's class.
    virtual void LoadLayout();
    virtual void ReleasePage();
    // direction: PAGE_FORWARD or PAGE_BACK; param: the navigation message's lParam.
    virtual bool PageEnter(TFrameBase* from, int direction, LPARAM param);
    virtual void PageShown(TFrameBase* from, int direction, LPARAM param);
    virtual bool PageLeave(TFrameBase* to, int direction, LPARAM param);
    virtual void PageHidden(TFrameBase* to, int direction, LPARAM param);

    bool WndProc(TMessageEvent& msg) override;

    // Navigation asks the setup method page whether the user chose to set a
    // static IP address; that page answers, every other page says no.
    virtual bool StaticIpChosen() const { return false; }

    // The settings section of the page's captions: its class name.
    QString SectionName() const;

    // The progress dialog while a device request runs, else null; pages act
    // on protocol messages only while it is set.
    TFormProgress* Progress = nullptr;

    // Exit, forward or back, to the application's main window.
    static void PostWizardCmd(WPARAM command);

    // Enter anywhere on the page presses this button (Next, Login, Configure, Connect); unset: the page's "BtnNext".
    void SetDefaultButton(TTrifaceBtn* button);
    TTrifaceBtn* DefaultButton() const;

    // Shows the progress dialog over the page's window with `work` as its
    // first-tick routine; returns its modal result (1 done, 2 failed, 0 error).
    int RunProgress(const std::function<void()>& work);
    // Ends the running progress dialog with a result, if there is one.
    void EndProgress(int result);

protected:
    void keyPressEvent(QKeyEvent* event) override;

    // Skin: the page background and the standard buttons' three faces.
    static void SetPageBackground(TImage* image);
    static void SetButtonFaces(std::initializer_list<TTrifaceBtn*> buttons);
    // The usual LoadLayout of a skinned page: background and button faces
    // from the skin, then the base operation (captions).
    void LoadSkinnedLayout(TImage* background, std::initializer_list<TTrifaceBtn*> buttons);

    // Building the designed controls. Geometry is absolute within `parent`.
    TImage* AddBackground();                                       // "ImgBG", 600 x 323
    QGroupBox* AddGroupBox(const char* name, const QString& caption); // white, 24,16, 553 x 257
    QLabel* AddLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
    // Running text: wraps, and starts at the top left.
    QLabel* AddInfoLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry);
    // A value the device reported, empty until then: bold, in the grey of values.
    QLabel* AddValueLabel(QWidget* parent, const char* name, const QRect& geometry);
    // The dark grey of values and notes.
    static void SetValueColour(QWidget* label);
    // A standard 85 x 21 page button; a non-zero command is posted when clicked.
    TTrifaceBtn* AddButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                           WPARAM command = 0);
    // A radio button; `clicked` runs when the user clicks it.
    QRadioButton* AddRadioButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                                 const std::function<void()>& clicked = {});

private:
    QPointer<TTrifaceBtn> m_DefaultButton;
};

// The switch from the page on show, `current`, to `next` (null: none), for
// the wizard window's pages and the profile pages' sub-pages alike. The
// caller has asked the page on show to leave (PageLeave). `next` is entered,
// and a refusal ends the switch (false); the page on show is hidden and
// told; `next` gets its tab order and screen-reader names (pages may move,
// show or hide controls on entry), is shown, painted at once and told; the
// focus leaves the hidden page; then `current` becomes `next`. `trace` names the
// switch in the debug log ("TFormMain::ShowPage()").
bool SwitchPage(TFrameBase*& current, TFrameBase* next, int direction, LPARAM param, const char* trace);
