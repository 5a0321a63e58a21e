#pragma once
// The two tutorial pages: one skin picture each. With [Setting]
// SkipTutorial set they pass themselves on in the direction of travel.
#include "TFrameBase.h"

class TTutorialPage : public TFrameBase {
    Q_OBJECT
public:
    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;

    TImage* ImgBG;
    TTrifaceBtn* BtnExit;
    TTrifaceBtn* BtnBack;
    TTrifaceBtn* BtnNext;

protected:
    TTutorialPage(QWidget* parent, const char* pictureName, const QRect& pictureGeometry);
    TImage* Picture;

private:
    virtual const TImage* SkinPicture() const = 0;
};

class TFrameTutorial : public TTutorialPage {
    Q_OBJECT
public:
    explicit TFrameTutorial(QWidget* parent = nullptr);
    TImage* ImgTutorial;

private:
    const TImage* SkinPicture() const override;
};

class TFrameTutorial2 : public TTutorialPage {
    Q_OBJECT
public:
    explicit TFrameTutorial2(QWidget* parent = nullptr);
    TImage* ImgTutorial2;

private:
    const TImage* SkinPicture() const override;
};
