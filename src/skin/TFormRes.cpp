#include "TFormRes.h"
#include "CDebug.h"
#include "Dialogs.h"
#include "GlobalVar.h"
#include "PictureFile.h"

#include <QDir>
#include <QFileInfo>

TFormRes* FormRes = nullptr;

static const char* const kSection = "FormRes_TImage";

TFormRes::TFormRes(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FormRes"));
    setAttribute(Qt::WA_DontShowOnScreen);
    ImgBGMain = AddImage("ImgBGMain");
    ImgFrameBG = AddImage("ImgFrameBG");
    ImgBtnN = AddImage("ImgBtnN");
    ImgBtnH = AddImage("ImgBtnH");
    ImgBtnD = AddImage("ImgBtnD");
    ImgBGProgress = AddImage("ImgBGProgress");
    ImgTutorial = AddImage("ImgTutorial");
    ImgBGAutorun = AddImage("ImgBGAutorun");
    ImgBtnSetupWizardN = AddImage("ImgBtnSetupWizardN");
    ImgBtnSetupWizardD = AddImage("ImgBtnSetupWizardD");
    ImgBtnUGN = AddImage("ImgBtnUGN");
    ImgBtnUGD = AddImage("ImgBtnUGD");
    ImgBtnProductRegN = AddImage("ImgBtnProductRegN");
    ImgBtnProductRegD = AddImage("ImgBtnProductRegD");
    ImgBtnExitN = AddImage("ImgBtnExitN");
    ImgBtnExitD = AddImage("ImgBtnExitD");
    ImgTutorial2 = AddImage("ImgTutorial2");
    ImgBtnUG_UGN = AddImage("ImgBtnUG_UGN");
    ImgBtnUG_UGD = AddImage("ImgBtnUG_UGD");
    ImgBtnUG_QIGN = AddImage("ImgBtnUG_QIGN");
    ImgBtnUG_QIGD = AddImage("ImgBtnUG_QIGD");
    ImgsType = new TImageList(16, 16, this);
    ImgsType->setObjectName(QStringLiteral("ImgsType"));
    LoadBuiltIn();
    FormCreate();
}

TFormRes::~TFormRes()
{
    if (FormRes == this)
        FormRes = nullptr;
}

TImage* TFormRes::AddImage(const char* name)
{
    auto* image = new TImage(this);
    image->setObjectName(QString::fromLatin1(name));
    image->SetAutoSize(true);
    m_Images.append(image);
    return image;
}

// The built-in pictures are in the program's resources, named after the
// members: JPEG backgrounds and pictures, bitmap faces, PNG icons.
void TFormRes::LoadBuiltIn()
{
    for (TImage* image : m_Images) {
        for (const char* ext : {".jpg", ".bmp"}) {
            const QString path = QStringLiteral(":/skin/") + image->objectName() + QLatin1String(ext);
            if (QFileInfo::exists(path)) {
                image->SetPicture(LoadPictureFile(path));
                break;
            }
        }
    }
    for (int i = 0; i < 9; ++i) {
        const QString path = QStringLiteral(":/skin/ImgsType%1.png").arg(i);
        ImgsType->Add(QPixmap(path));
    }
}

QString TFormRes::ResourceFolder()
{
    QString folder = g_Var.ExePath + g_Var.ReadSetting("Product", "Res_Path", QString());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TFormRes::FormCreate()
{
    DebugLog("TFormRes::FormCreate()");
    if (!g_Var.Ini)
        return;
    const QString folder = ResourceFolder();
    if (!QFileInfo(folder).isDir())
        return;
    try {
        for (TImage* image : m_Images) {
            const QString name = image->objectName();
            const QString file = g_Var.Ini->ReadString(QString::fromLatin1(kSection), name, QString());
            if (file.isEmpty())
                continue;
            const QString path = folder + file;
            if (!QFileInfo(path).isFile())
                continue;
            image->SetPicture(LoadPictureFile(path));
            DebugLog("TFormRes::FormCreate() %s <- %s", qPrintable(name), qPrintable(path));
        }
    } catch (const EPictureError& e) {
        DebugLog("  FAIL %s", e.what());
        ShowException(QString::fromStdString(e.what()));
    }
}
