#pragma once
// The WPS access-point dialog: lists the access points that offer WPS and
// returns the SSID of the one picked. The WPS page opens a new one for each
// use and hands it every window message it receives while it is open.
#include "WinMsg.h"
#include <QByteArray>
#include <QDialog>

class TFrameWPSSiteSurvey;
class TTrifaceBtn;

class TFormWPSSurvey : public QDialog {
    Q_OBJECT
public:
    explicit TFormWPSSurvey(QWidget* parent = nullptr);

    // Over the centre of the window that holds `page`; the modal result.
    int ShowCentered(QWidget* page);
    // Posts the message unchanged to the list frame.
    void PassMessage(const TMessageEvent& msg);
    // After OK: the selected row's SSID (its bytes), or empty.
    QByteArray SelectedSsid() const;

    TFrameWPSSiteSurvey* FrameWPSSiteSurvey1;
    TTrifaceBtn* BtnSelect;
    TTrifaceBtn* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFormWPSSurvey* FormWPSSurvey;
