#pragma once
// The launcher: the first window the user sees and the application's main
// window. Four picture buttons (setup wizard, user guide with two
// sub-entries, product registration, exit). It opens the wizard modally and,
// as the main window, passes every navigation and protocol message on to it.
#include "WinMsg.h"
#include <QWidget>

class QTimer;
class TGWImage;
class TImage;
class TTrifaceBtn;
class TUserGuide;

class TFormAutorun : public TMessageWindow<QWidget> {
    Q_OBJECT
public:
    explicit TFormAutorun(QWidget* parent = nullptr);
    ~TFormAutorun() override;

    bool WndProc(TMessageEvent& msg) override;

    void BtnSetupWizardClick();
    void BtnUGClick();
    void BtnUG_UGClick();
    void BtnUG_QIGClick();
    void BtnProductRegClick();
    void BtnExitClick();

    TImage* ImgBG;
    TGWImage* BtnUG_UG;
    TGWImage* BtnUG_QIG;
    TTrifaceBtn* BtnSetupWizard;
    TTrifaceBtn* BtnUG;
    TTrifaceBtn* BtnProductReg;
    TTrifaceBtn* BtnExit;
    QTimer* TimerInstAcrobat;
    TUserGuide* UserGuide;

    bool SubMenuOpened = false; // the two user-guide entries are unfolded

    // How far the buttons below the user guide move when it unfolds.
    static constexpr int SubMenuDrop = 48;

signals:
    void Closed(); // the program ends
    // "Setup Wizard" was clicked: the wizard must exist before it opens.
    void WizardWanted();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TTrifaceBtn* AddPictureButton(const char* name, const QRect& geometry);
    TGWImage* AddSubEntry(const char* name, const QRect& geometry);
    void FormCreate();
};

extern TFormAutorun* FormAutorun;
