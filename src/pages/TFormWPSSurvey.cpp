/*
 * Builds the WPS access-point dialog: a site-survey frame at the top left and Select and Cancel
 * buttons that end the modal loop with accept or reject. Each time the dialog shows, the frame
 * reloads its layout and starts a refresh. While exec runs, the frame also receives the window
 * messages the caller forwards through PassMessage. After exec returns, SelectedSsid reads the
 * choice back from the frame.
 */
#include "TFormWPSSurvey.h"
#include "CThreadIni.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "TFormRes.h"
#include "TFrameWPSSiteSurvey.h"
#include "TTrifaceBtn.h"
#include "WindowUtil.h"

TFormWPSSurvey* FormWPSSurvey = nullptr;

TFormWPSSurvey::TFormWPSSurvey(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormWPSSurvey"));
    setWindowTitle(QStringLiteral("WPS AP site survey"));
    setFixedSize(553, 250);
    setFont(DesignFont(11));

    FrameWPSSiteSurvey1 = new TFrameWPSSiteSurvey(this);
    FrameWPSSiteSurvey1->setObjectName(QStringLiteral("FrameWPSSiteSurvey1"));
    MarkComponentOwner(FrameWPSSiteSurvey1);
    FrameWPSSiteSurvey1->move(0, 0);

    BtnSelect = new TTrifaceBtn(this);
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    BtnSelect->setText(QStringLiteral("Select"));
    BtnSelect->SetBounds(193, 220, 85, 21);
    BtnCancel = new TTrifaceBtn(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setText(QStringLiteral("Cancel"));
    BtnCancel->SetBounds(284, 220, 85, 21);
    // Without the resource form the two buttons keep their default faces.
    if (FormRes) {
        for (TTrifaceBtn* button : {BtnSelect, BtnCancel})
            SetSkinFaces(button, FormRes->ImgBtnN->Picture(), FormRes->ImgBtnH->Picture(), FormRes->ImgBtnD->Picture());
    }
    connect(BtnSelect, &TTrifaceBtn::clicked, this, &QDialog::accept);
    connect(BtnCancel, &TTrifaceBtn::clicked, this, &QDialog::reject);

    // This runs last, once every control exists. Captions and positions from the ini file override
    // the built-in ones under the ini lock, in the section named by this dialog's object name.
    if (g_Var.Ini) {
        TIniLock lock(*g_Var.Ini);
        ApplyCaptions(this, objectName(), lock.File());
        ApplyCtrlPos(this, objectName(), lock.File());
    }
}

int TFormWPSSurvey::ShowCentered(QWidget* page)
{
    // Centres on the top-level window that holds page. For example, a 600x400 window at (100,100)
    // places this 553x250 dialog at (123,175). With a null page the dialog keeps its default
    // position.
    const QWidget* holder = page ? page->window() : nullptr;
    if (holder) {
        const QRect outer = holder->frameGeometry();
        move(outer.left() + (outer.width() - width()) / 2, outer.top() + (outer.height() - height()) / 2);
    }
    return exec();
}

void TFormWPSSurvey::PassMessage(const TMessageEvent& msg)
{
    // The message is posted, not sent, so the frame handles it later from the event loop.
    PostMessage(FrameWPSSiteSurvey1, msg.Msg, msg.WParam, msg.LParam);
}

QByteArray TFormWPSSurvey::SelectedSsid() const { return FrameWPSSiteSurvey1->SelectedSsid(); }

void TFormWPSSurvey::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs after the base show handling, so every show starts a fresh survey.
    FrameWPSSiteSurvey1->LoadLayout();
    FrameWPSSiteSurvey1->BtnRefreshClick();
}
