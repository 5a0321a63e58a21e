#pragma once
// The skin: one hidden window holding every picture of the program. Windows
// and pages copy what they need from it when they are created, so it is
// created before them (FormRes = new TFormRes;) and deleted after them.
//
// Every picture is built in; at creation a picture named in the settings file
// ([FormRes_TImage] <member name>=<file>, in the folder [Product] Res_Path
// beside the program) replaces it. Bitmap, icon and JPEG files are read,
// chosen by extension. A missing folder, empty key or missing file keeps the
// built-in picture; a file that cannot be read stops the replacing and its
// error goes to the exception display.
//
// A picture is decoded when it is first used (Picture(), Assign) and
// released again once no window holds a copy of it: after a window hides,
// and before each decoding. A replacement file is read and checked at
// creation, so its errors show then; its bytes are kept, not its pixels.
#include "PictureFile.h"
#include "TImage.h"
#include "TImageList.h"
#include <QList>
#include <QWidget>

class TFormRes : public QWidget {
    Q_OBJECT
public:
    explicit TFormRes(QWidget* owner = nullptr);
    ~TFormRes() override;

    TImage* ImgBGMain;          // wizard window background, 600 x 450
    TImage* ImgFrameBG;         // wizard page background, 600 x 323
    TImage* ImgBtnN;            // standard button, normal face, 85 x 21
    TImage* ImgBtnH;            // ... mouse over
    TImage* ImgBtnD;            // ... pressed
    TImage* ImgBGProgress;      // progress dialog background, 190 x 50
    TImage* ImgTutorial;        // first tutorial page, 516 x 270
    TImage* ImgBGAutorun;       // launcher background, 600 x 450
    TImage* ImgBtnSetupWizardN; // launcher buttons, normal and over/pressed, 197 x 32
    TImage* ImgBtnSetupWizardD;
    TImage* ImgBtnUGN;          // 197 x 31
    TImage* ImgBtnUGD;
    TImage* ImgBtnProductRegN;  // 197 x 30
    TImage* ImgBtnProductRegD;
    TImage* ImgBtnExitN;        // 197 x 31
    TImage* ImgBtnExitD;
    TImage* ImgTutorial2;       // second tutorial page, 553 x 240
    TImage* ImgBtnUG_UGN;       // launcher user guide sub-entry, normal and over, 190 x 30
    TImage* ImgBtnUG_UGD;
    TImage* ImgBtnUG_QIGN;      // launcher quick guide sub-entry, 190 x 21
    TImage* ImgBtnUG_QIGD;
    // Survey list icons, 16 x 16: 0 access point, 1 adapter, 2 and 3 the
    // same with a padlock, 4 to 8 signal from one red step to full blue.
    TImageList* ImgsType;

    // The replaceable pictures in member order (objectName = member name).
    const QList<TImage*>& Images() const { return m_Images; }

    // The folder replacement files are looked up in: the program's folder
    // followed by [Product] Res_Path, ending in a delimiter.
    static QString ResourceFolder();

    // Releases every decoded picture no window holds a copy of; returns how
    // many were released.
    int ReleaseUnused();
    // Pictures decoded and held now, and decodings since creation.
    int DecodedCount() const;
    int Decodes() const { return m_Decodes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TImage* AddImage(const char* name);
    void SetSource(TImage* image, const TPictureData& data);
    void LoadBuiltIn();
    void FormCreate();

    QList<TImage*> m_Images;
    int m_Decodes = 0;
    bool m_ReleasePending = false;
};

extern TFormRes* FormRes;
