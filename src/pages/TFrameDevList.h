#pragma once
// The device list page: a discovery broadcast through the engine, the
// devices that answered by name and MAC, and "Configure" to make the chosen
// one the device every later page talks to. In test mode ([Setting]
// NonWorking) "Configure" works without a selection once a search ended.
#include "ConfigTypes.h"
#include "TFrameBase.h"

class QGroupBox;
class QLabel;
class QTimer;
class TPaintPanel;
class TSortListView;

class TFrameDevList : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameDevList(QWidget* parent = nullptr);

    void LoadLayout() override;
    void ReleasePage() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    bool WndProc(TMessageEvent& msg) override;

    void BtnRefreshClick();
    void TimerSearchTimer();
    void LvDevListSelectItem();
    void BtnCfgClick();

    // The record an item of the list owns, or null.
    static const DeviceRecord* ItemRecord(const class QTreeWidgetItem* item);

    TImage* ImgBG;
    QGroupBox* GBoxDevList;
    QLabel* LbDevListInfo;
    TSortListView* LvDevList;
    TTrifaceBtn* BtnRefresh;
    TPaintPanel* PlSearch;
    QLabel* LbNoDevice; // shown when a search found nothing
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnCfg;
    QTimer* TimerSearch;

    // [Message] MSG_NoDevice: nothing found, and what to check.
    static QString NoDeviceText();

private:
    void ClearList();
};
