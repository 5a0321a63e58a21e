#pragma once
// What the site survey page and the WPS access-point list share: the
// access-point list, "Searching..." and Refresh, and the scan: log in first
// when the engine is logged out, then the survey request; its reply, or the
// scan failing, fills the list from the engine's survey results.
#include "ConfigTypes.h"
#include "DeviceExchange.h"
#include "SurveyList.h"
#include "TFrameBase.h"

class QGroupBox;
class TPaintPanel;

class TSurveyFrameBase : public TFrameBase {
    Q_OBJECT
public:
    // Geometry is the subclass's: the controls are created unplaced.
    TSurveyFrameBase(QWidget* parent, TAuthTexts texts, unsigned scanWait);

    void ReleasePage() override;
    bool WndProc(TMessageEvent& msg) override;

    // Logs in first if needed, then scans.
    void StartScan();

    QGroupBox* GroupBox1;
    TSurveyListView* SurveyList;
    TPaintPanel* PlSearch;
    TTrifaceBtn* BtnRefresh;

protected:
    // The engine's results this list shows (copies).
    virtual void TakeSurvey(QList<SurveyEntry>& entries) const = 0;
    // After the list was filled.
    virtual void ScanEnded() {}

private:
    void EndScan();
    void StopSearching();

    unsigned m_ScanWait;
    std::optional<CDeviceExchange> m_Scan;
};
