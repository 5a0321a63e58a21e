#pragma once
// The success page that closes a completed configuration. Forward from it
// starts over at the setup method page, back goes to mode selection.
#include "TFrameBase.h"

class QGroupBox;
class QLabel;

class TFrameSuccess : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameSuccess(QWidget* parent = nullptr);
    void LoadLayout() override;

    TImage* ImgBG;
    QGroupBox* GBoxSuccess;
    QLabel* LbSuccess1;
    QLabel* LbSuccess2;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;
};
