#pragma once
// The welcome page: no transition leads to it, but its User Guide button
// (hidden unless the layout settings show it) runs the user-guide procedure.
#include "TFrameBase.h"

class QGroupBox;
class QLabel;
class QTimer;
class TUserGuide;

class TFrameWelcome : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameWelcome(QWidget* parent = nullptr);
    void LoadLayout() override;

    TImage* ImgBG;
    QGroupBox* GBoxWelcome;
    QLabel* LbInfo1;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnUG;
    TTrifaceBtn* BtnStart;
    QTimer* TimerInstAcrobat;
    TUserGuide* UserGuide;
};
