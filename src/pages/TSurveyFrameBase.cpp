#include "TSurveyFrameBase.h"
#include "TFormUDP.h"
#include "TPaintPanel.h"
#include "TTrifaceBtn.h"
#include "Timeouts.h"

#include <QGroupBox>

TSurveyFrameBase::TSurveyFrameBase(QWidget* parent, TAuthTexts texts, unsigned scanWait)
    : TFrameBase(parent), m_ScanWait(scanWait)
{
    GroupBox1 = AddGroupBox("GroupBox1", QString());
    SurveyList = new TSurveyListView(GroupBox1, texts);

    BtnRefresh = AddButton(this, "BtnRefresh", QStringLiteral("Refresh"), 0, 0);

    // Over the list while a scan runs.
    PlSearch = new TPaintPanel(this);
    PlSearch->setObjectName(QStringLiteral("PlSearch"));
    PlSearch->SetCaption(QStringLiteral("Searching..."));
    PlSearch->setAutoFillBackground(true);
    PlSearch->setPalette(QPalette(Qt::white));
    PlSearch->setFrameShape(QFrame::NoFrame);
    PlSearch->hide();
}

void TSurveyFrameBase::ReleasePage() { SurveyList->Clear(); }

void TSurveyFrameBase::StartScan()
{
    if (!FormUDP)
        return;
    if (!FormUDP->IsLoggedIn()) {
        FormUDP->SendLogin(Timeouts::WaitMs(Timeouts::Login));
        return;
    }
    BtnRefresh->setEnabled(false);
    SurveyList->Clear();
    PlSearch->show();
    PlSearch->raise();
    FormUDP->SendSiteSurvey(Timeouts::WaitMs(m_ScanWait));
}

void TSurveyFrameBase::EndScan()
{
    QList<SurveyEntry> entries;
    TakeSurvey(entries);
    // A login that timed out never cleared the list: no row twice.
    SurveyList->Clear();
    SurveyList->Fill(entries);
    BtnRefresh->setEnabled(true);
    PlSearch->hide();
    ScanEnded();
}

bool TSurveyFrameBase::WndProc(TMessageEvent& msg)
{
    if (msg.Msg == UM_UDP_REPLY && msg.WParam == WAIT_SITE_SURVEY)
        EndScan();
    else if (msg.Msg == UM_UDP_TIMEOUT)
        EndScan();
    else if (msg.Msg == UM_UDP_REPLY && msg.WParam == WAIT_LOGIN && msg.LParam != 0)
        StartScan();
    return TFrameBase::WndProc(msg);
}
