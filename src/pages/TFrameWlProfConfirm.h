#pragma once
// Profile sub-page: the new settings as a summary, saved as a text file or
// printed on request; Next sends the wireless settings to the device (as an
// access point or as a client), reads the configuration back, and goes on.
#include "DeviceExchange.h"
#include "TFrameBoxPage.h"

class QPainter;
class TEllipsisLabel;

class TFrameWlProfConfirm : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameWlProfConfirm(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;
    void BtnNextClick() override;
    void BtnSaveClick();
    void BtnPrintClick();

    // The network rows show in access-point mode and after the client's IP pages.
    static bool NetworkSectionShown();
    // The summary as saved: a header line per section, a tab before each row.
    QString SummaryText() const;
    // The summary as printed, on one page.
    void PrintSummary(QPainter& painter) const;

    QLabel* LbNetworkInfo;
    QLabel* LbIP;
    QLabel* LblIP;
    QLabel* LbMask;
    QLabel* LblMask;
    QLabel* LbGateway;
    QLabel* LblGateway;
    QLabel* LbWirelessInfo;
    QLabel* LbSSID;
    TEllipsisLabel* LblSSID;
    QLabel* LbWirelessMode;
    QLabel* LblWirelessMode;
    QLabel* LbSecurity;
    QLabel* LblSecurity;
    QLabel* LbInfo1;
    QLabel* LblInfo1;
    QLabel* LbInfo2;
    QLabel* LblInfo2;
    QLabel* LbInfo3;
    QLabel* LblInfo3;
    QLabel* LbComfirmMsg; // the settings file's caption key, kept as spelled
    TTrifaceBtn* BtnSave;
    TTrifaceBtn* BtnPrint;

private:
    struct Row {
        QLabel* Caption;
        QLabel* Value;
    };
    struct Section {
        QString Header;
        QList<Row> Rows;
    };
    QList<Row> NetworkRows() const;
    QList<Row> WirelessRows() const;
    // The sections as shown now; info rows only when their caption is set.
    QList<Section> ShownSections() const;
    void FillSecurityRows();
    void PlaceRows();
    TEllipsisLabel* AddValue(const char* name, int top);
    // A caption of this page's settings section that follows the mode.
    QString PageSetting(const char* key, const char* def) const;

    // The sending under way while the progress dialog is open, or none.
    TPageExchange m_Exchange;
};
