#pragma once
// The licence page, the first page the wizard shows: the agreement from the
// file named by [Product] License, and Next only once the box is ticked.
// Passes itself on when [Setting] SkipLicense is set or the licence was
// accepted earlier in this run.
#include "TFrameBase.h"

class QCheckBox;
class QGroupBox;
class QTextEdit;

class TFrameLicense : public TFrameBase {
    Q_OBJECT
public:
    explicit TFrameLicense(QWidget* parent = nullptr);
    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void PageShown(TFrameBase* from, int direction, LPARAM param) override;
    bool PageLeave(TFrameBase* to, int direction, LPARAM param) override;

    TImage* ImgBG;
    QGroupBox* GBoxLicense;
    QTextEdit* REdtLicense;
    QCheckBox* ChkAccept;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;

    void BtnNextClick();
    void BtnBackClick();
    void ChkAcceptClick();

private:
    // Loads the licence file; false when the key is empty or the file missing.
    bool LoadLicense();
};
