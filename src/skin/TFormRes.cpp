/*
 * Builds the hidden skin window: one auto-sized TImage per picture name, plus a list of nine 16 x
 * 16 icons. Each image gets a source that decodes on demand, either from built-in resource bytes
 * or from a replacement file named in the settings. The constructor keeps a fixed order: it
 * creates the images, sets the built-in sources, then lets FormCreate set replacements over them.
 * ReleaseUnused runs before every decoding, and an application-wide event filter also runs it once
 * the event loop is back after a top-level window hides.
 */
#include "TFormRes.h"
#include "CDebug.h"
#include "Dialogs.h"
#include "GlobalVar.h"
#include "PictureFile.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>
#include <QTimer>

// The destructor clears this only while it still points at the instance being destroyed.
TFormRes* FormRes = nullptr;

static const char* const kSection = "FormRes_TImage";

TFormRes::TFormRes(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FormRes"));
    setAttribute(Qt::WA_DontShowOnScreen);
    // Creation order is the order of Images(), and each objectName is both the resource file name
    // and the settings key.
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
    // Built-ins come first so that a replacement set by FormCreate overrides them.
    LoadBuiltIn();
    FormCreate();
    // Without an application object there is no filter, and pictures are released only before each
    // decoding.
    if (qApp)
        qApp->installEventFilter(this);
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

void TFormRes::SetSource(TImage* image, const TPictureData& data)
{
    // The source keeps its own copy of the data, so each decoding reads the kept bytes. m_Decodes
    // counts every decoding, including a picture decoded again after a release.
    image->SetPictureSource(data.Size, [this, data] {
        ++m_Decodes;
        ReleaseUnused(); // what no window shows goes before more is taken
        return DecodePicture(data);
    });
}

// The built-in pictures are in the program's resources, named after the
// members: JPEG backgrounds and pictures, bitmap faces, PNG icons. They are
// stored uncompressed, so their bytes are read in place.
void TFormRes::LoadBuiltIn()
{
    for (TImage* image : m_Images) {
        // .jpg is tried before .bmp, and the first one found wins; when neither exists, the image
        // gets no source here.
        for (const char* ext : {".jpg", ".bmp"}) {
            const QString path = QStringLiteral(":/skin/") + image->objectName() + QLatin1String(ext);
            const QResource resource(path);
            if (!resource.isValid())
                continue;
            // Uncompressed resource bytes are referred to in place rather than copied; compressed
            // ones must be expanded into a copy.
            const QByteArray bytes = resource.compressionAlgorithm() == QResource::NoCompression
                                         ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                                   qsizetype(resource.size()))
                                         : resource.uncompressedData();
            SetSource(image, TrustedPictureData(path, bytes));
            break;
        }
    }
    for (int i = 0; i < 9; ++i) {
        QImageReader icon(QStringLiteral(":/skin/ImgsType%1.png").arg(i), "PNG");
        icon.setAutoDetectImageFormat(false); // no image plugin loaded to guess
        ImgsType->Add(QPixmap::fromImage(icon.read()));
    }
}

int TFormRes::ReleaseUnused()
{
    // Cleared first so that the next window to hide can schedule another pass.
    m_ReleasePending = false;
    int released = 0;
    for (TImage* image : std::as_const(m_Images))
        released += image->ReleaseUnusedPicture() ? 1 : 0;
    return released;
}

int TFormRes::DecodedCount() const
{
    return int(std::count_if(m_Images.begin(), m_Images.end(), [](const TImage* i) { return i->HoldsPicture(); }));
}

// A window that hides may be about to go with its copies: look once the
// event loop is back, when it is gone.
bool TFormRes::eventFilter(QObject* watched, QEvent* event)
{
    // Only one pass is pending at a time, so many windows hiding together cause one release.
    // Returning false lets every event go on to its target.
    if (event->type() == QEvent::Hide && !m_ReleasePending && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        m_ReleasePending = true;
        QTimer::singleShot(0, this, &TFormRes::ReleaseUnused);
    }
    return false;
}

QString TFormRes::ResourceFolder()
{
    // The two parts are joined as they stand; only the final delimiter is added when it is
    // missing.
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
    // The first file that fails stops the loop. Pictures replaced before it keep their
    // replacement, and later ones keep their built-in picture. Only EPictureError is caught.
    try {
        for (TImage* image : m_Images) {
            const QString name = image->objectName();
            const QString file = g_Var.Ini->ReadString(QString::fromLatin1(kSection), name, QString());
            if (file.isEmpty())
                continue;
            const QString path = folder + file;
            // A missing file, or a directory under that name, is passed over silently.
            if (!QFileInfo(path).isFile())
                continue;
            // ReadPictureFile decodes once, so a bad file is reported now rather than when a
            // window first shows it.
            SetSource(image, ReadPictureFile(path));
            DebugLog("TFormRes::FormCreate() %s <- %s", qPrintable(name), qPrintable(path));
        }
    } catch (const EPictureError& e) {
        DebugLog("  FAIL %s", e.what());
        ShowException(QString::fromStdString(e.what()));
    }
}
