/*
 * The shared base of the survey pages. StartScan disables Refresh, clears the list, shows the
 * "Searching..." panel over it and runs a CDeviceExchange that sends the site-survey request. When
 * the exchange ends, a refused login only hides the panel; otherwise the list is filled from
 * TakeSurvey and ScanEnded is called. While an exchange exists, WndProc feeds it every message.
 */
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

void TSurveyFrameBase::ReleasePage()
{
    // Without the exchange, later replies no longer reach a scan through WndProc.
    m_Scan.reset();
    SurveyList->Clear();
}

void TSurveyFrameBase::StartScan()
{
    // Without FormUDP nothing changes: Refresh stays enabled and no panel shows.
    if (!FormUDP)
        return;
    BtnRefresh->setEnabled(false);
    SurveyList->Clear();
    PlSearch->show();
    PlSearch->raise();
    // emplace replaces any exchange still in progress with a new one.
    m_Scan.emplace(metaObject()->className(),
                   TExchangeSteps{
                       .Wait = WAIT_SITE_SURVEY,
                       .Send = [this] { FormUDP->SendSiteSurvey(Timeouts::WaitMs(m_ScanWait)); },
                   },
                   [this](int) {
                       // The completion's argument is not used. A refused login leaves the list
                       // empty, as StartScan cleared it.
                       if (m_Scan->LoginRefused())
                           StopSearching(); // no scan was made
                       else
                           EndScan();
                   });
    m_Scan->Start();
}

void TSurveyFrameBase::StopSearching()
{
    BtnRefresh->setEnabled(true);
    PlSearch->hide();
}

void TSurveyFrameBase::EndScan()
{
    QList<SurveyEntry> entries;
    TakeSurvey(entries);
    // Cleared again so Fill always starts from an empty list.
    SurveyList->Clear();
    SurveyList->Fill(entries);
    StopSearching();
    ScanEnded();
}

bool TSurveyFrameBase::WndProc(TMessageEvent& msg)
{
    if (m_Scan)
        m_Scan->OnMessage(msg);
    return TFrameBase::WndProc(msg);
}
