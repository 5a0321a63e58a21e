/*
 * Builds the WPS access-point list on the shared survey frame. The constructor sizes and places
 * the inherited group box, list, search panel and refresh button. Refresh starts the base frame's
 * scan, and the base frame fills the list through TakeSurvey from the UDP form's WPS survey.
 */
#include "TFrameWPSSiteSurvey.h"
#include "CDebug.h"
#include "TFormUDP.h"
#include "TPaintPanel.h"
#include "TTrifaceBtn.h"
#include "TextUtil.h"
#include "Timeouts.h"

#include <QGroupBox>

TFrameWPSSiteSurvey::TFrameWPSSiteSurvey(QWidget* parent)
    : TSurveyFrameBase(parent, TAuthTexts::WpsOnly, Timeouts::WpsSiteSurvey)
{
    resize(553, 250);
    GroupBox1->setGeometry(0, 0, 553, 250);
    GroupBox1->setTitle(QStringLiteral("WPS AP List"));
    SurveyList->setGeometry(16, 24, 521, 190);
    PlSearch->setGeometry(176, 76, 185, 22);
    BtnRefresh->move(452, 220);
    connect(BtnRefresh, &TTrifaceBtn::clicked, this, &TFrameWPSSiteSurvey::BtnRefreshClick);
}

void TFrameWPSSiteSurvey::LoadLayout()
{
    SetButtonFaces({BtnRefresh});
    TFrameBase::LoadLayout();
}

void TFrameWPSSiteSurvey::BtnRefreshClick()
{
    DebugLog("TFrameWPSSiteSurvey::BtnRefreshClick(TObject *Sender)");
    StartScan();
}

QByteArray TFrameWPSSiteSurvey::SelectedSsid() const
{
    const SurveyEntry* entry = SurveyList->SelectedEntry();
    // With no row selected the result is an empty array, so a caller tests isEmpty() rather than a
    // null entry.
    return entry ? FieldBytes(entry->Ssid) : QByteArray();
}

void TFrameWPSSiteSurvey::TakeSurvey(QList<SurveyEntry>& entries) const
{
    // Without a UDP form, entries is left as it came in rather than cleared.
    if (FormUDP) {
        const std::vector<SurveyEntry> wps = FormUDP->WpsSurvey();
        entries = QList<SurveyEntry>(wps.begin(), wps.end());
    }
}
