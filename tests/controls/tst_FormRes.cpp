// The skin: built-in pictures, replacement from the settings file, and the
// JPEG decoder's handling of damaged data.
#include "CJpegDecoder.h"
#include "Dialogs.h"
#include "GlobalVar.h"
#include "HostileImages.h"
#include "PictureFile.h"
#include "ProgramPath.h"
#include "TFormRes.h"
#include "TTrifaceBtn.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Tests the skin's built-in pictures, their replacement from files named in the settings file, and
// the picture decoders' handling of damaged or oversized data. Each test gets a fresh temporary
// folder from init, which stands in as the program folder and holds the settings file plus a
// "skin" subfolder. WriteIni rewrites that settings file and reloads the global settings, so it
// must run before the TFormRes it should affect is created. Tests create their skin through the
// global FormRes pointer, and cleanup deletes it. Later tests check that pictures are decoded only
// on first use and released once no shown window holds them.
const QColor Fuchsia(0xFF, 0x00, 0xFF);

// Builds a picture of one flat colour, used as a replacement file whose every pixel is known, so a
// single sampled pixel shows which picture was loaded.
QPixmap Solid(const QColor& colour, QSize size)
{
    QPixmap p(size);
    p.fill(colour);
    return p;
}
}

class TstFormRes : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void BuiltInPictures_data();
    void BuiltInPictures();
    void EachMemberReplacedUnderItsName_data();
    void EachMemberReplacedUnderItsName();
    void ButtonFacesHaveFuchsiaOutside();
    void SurveyIcons();
    void ReplaceNormalButtonFace();
    void ReplacementChosenByExtension_data();
    void ReplacementChosenByExtension();
    void KeepsBuiltIn_data();
    void KeepsBuiltIn();
    void EmptyResPathMeansProgramFolder();
    void UnreadableFileEndsReplacing_data();
    void UnreadableFileEndsReplacing();
    void DamagedJpegReportsError_data();
    void DamagedJpegReportsError();
    void PictureSizeLimit_data();
    void PictureSizeLimit();
    void JpegDecodesStraightToOpaqueRgb32();
    void HugePictureFileIsRefused();
    void PicturesDecodedOnFirstUse();
    void PictureReleasedWhenNoWindowHoldsIt_data();
    void PictureReleasedWhenNoWindowHoldsIt();
    void ReplacementKeptAcrossRelease();
    void BadReplacementReportedAtCreation();
    void HiddenWindowHoldsNoPicture();

private:
    void WriteIni(const QString& content);
    QString SkinFile(const QString& name) const { return m_Dir->filePath("skin/" + name); }
    void Save(const QPixmap& picture, const QString& name, const char* format);

    // Held by pointer so that init can give each test a new, empty folder; replacing it deletes
    // the previous test's folder and files.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void TstFormRes::init()
{
    // The program path is set inside this folder, so the settings file "kva-setup.ini" and any
    // relative Res_Path resolve against it.
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_Dir->path()).mkdir("skin"));
    SetProgramFilePathForTest(m_Dir->filePath("kva-setup").toStdString());
    // An empty settings file means no [Product] or [FormRes_TImage] entries, so every test starts
    // from the built-in pictures unless it writes its own settings.
    WriteIni(QString());
}

void TstFormRes::cleanup()
{
    // The next check expects the TFormRes destructor to reset the global FormRes pointer itself,
    // since nothing here assigns it.
    delete FormRes;
    QVERIFY(FormRes == nullptr);
}

void TstFormRes::WriteIni(const QString& content)
{
    QFile ini(m_Dir->filePath("kva-setup.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(content.toUtf8());
    ini.close();
    // Settings are read again from the file just written; a TFormRes created before this call
    // would not see the new content.
    g_Var.LoadSettings();
}

void TstFormRes::Save(const QPixmap& picture, const QString& name, const char* format)
{
    QVERIFY(picture.save(SkinFile(name), format));
}

void TstFormRes::BuiltInPictures_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QSize>("size");
    const QList<QPair<const char*, QSize>> sizes = {
        {"ImgBGMain", {600, 450}},         {"ImgFrameBG", {600, 323}},         {"ImgBtnN", {85, 21}},
        {"ImgBtnH", {85, 21}},             {"ImgBtnD", {85, 21}},              {"ImgBGProgress", {190, 50}},
        {"ImgTutorial", {516, 270}},       {"ImgBGAutorun", {600, 450}},       {"ImgBtnSetupWizardN", {197, 32}},
        {"ImgBtnSetupWizardD", {197, 32}}, {"ImgBtnUGN", {197, 31}},           {"ImgBtnUGD", {197, 31}},
        {"ImgBtnProductRegN", {197, 30}},  {"ImgBtnProductRegD", {197, 30}},   {"ImgBtnExitN", {197, 31}},
        {"ImgBtnExitD", {197, 31}},        {"ImgTutorial2", {553, 240}},       {"ImgBtnUG_UGN", {190, 30}},
        {"ImgBtnUG_UGD", {190, 30}},       {"ImgBtnUG_QIGN", {190, 21}},       {"ImgBtnUG_QIGD", {190, 21}},
    };
    // The member name is both the row's data tag and its first column, so a failing row names the
    // image it checked.
    for (const auto& [name, size] : sizes)
        QTest::newRow(name) << QString(name) << size;
}

void TstFormRes::BuiltInPictures()
{
    QFETCH(QString, member);
    QFETCH(QSize, size);
    FormRes = new TFormRes;
    auto* image = FormRes->findChild<TImage*>(member);
    QVERIFY(image);
    QCOMPARE(image->Picture().size(), size);
    // The widget size is compared as well as the picture size, because images size themselves to
    // their picture.
    QCOMPARE(image->size(), size); // images take their picture's size
}

// Each picture is replaced under its own name in [FormRes_TImage] and sits
// at its place in the order replacing goes through.
void TstFormRes::EachMemberReplacedUnderItsName_data()
{
    QTest::addColumn<int>("place");
    QTest::newRow("ImgBGMain") << 0;
    QTest::newRow("ImgFrameBG") << 1;
    QTest::newRow("ImgBtnN") << 2;
    QTest::newRow("ImgBtnH") << 3;
    QTest::newRow("ImgBtnD") << 4;
    QTest::newRow("ImgBGProgress") << 5;
    QTest::newRow("ImgTutorial") << 6;
    QTest::newRow("ImgBGAutorun") << 7;
    QTest::newRow("ImgBtnSetupWizardN") << 8;
    QTest::newRow("ImgBtnSetupWizardD") << 9;
    QTest::newRow("ImgBtnUGN") << 10;
    QTest::newRow("ImgBtnUGD") << 11;
    QTest::newRow("ImgBtnProductRegN") << 12;
    QTest::newRow("ImgBtnProductRegD") << 13;
    QTest::newRow("ImgBtnExitN") << 14;
    QTest::newRow("ImgBtnExitD") << 15;
    QTest::newRow("ImgTutorial2") << 16;
    QTest::newRow("ImgBtnUG_UGN") << 17;
    QTest::newRow("ImgBtnUG_UGD") << 18;
    QTest::newRow("ImgBtnUG_QIGN") << 19;
    QTest::newRow("ImgBtnUG_QIGD") << 20;
}

void TstFormRes::EachMemberReplacedUnderItsName()
{
    QFETCH(int, place);
    // The data tag is the member's object name, so the settings key below is built from it and
    // needs no separate column.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    Save(Solid(Qt::red, QSize(4, 4)), "tiny.bmp", "BMP");
    WriteIni("[Product]\nRes_Path=skin\n[FormRes_TImage]\n" + name + "=tiny.bmp\n");
    FormRes = new TFormRes;
    const QList<TImage*> images = FormRes->Images();
    // Images() is expected to list all 21 images in replacing order, which is what makes the place
    // column an index into it.
    QCOMPARE(images.size(), 21);
    QCOMPARE(images[place]->objectName(), name);
    // Only the entry named in the settings may turn 4 x 4. For example, with ImgBtnH at place 3,
    // index 3 must be 4 x 4 and the other 20 must keep their built-in sizes.
    for (int i = 0; i < images.size(); ++i)
        QCOMPARE(images[i]->Picture().size() == QSize(4, 4), i == place);
}

void TstFormRes::ButtonFacesHaveFuchsiaOutside()
{
    FormRes = new TFormRes;
    // A sample of normal, hot, down and page-button faces. Each is checked for fuchsia at opposite
    // corners and a non-fuchsia pixel one row down at mid-width.
    for (TImage* face : {FormRes->ImgBtnN, FormRes->ImgBtnH, FormRes->ImgBtnD, FormRes->ImgBtnSetupWizardN,
                         FormRes->ImgBtnExitD}) {
        const QImage image = face->Picture().toImage();
        QCOMPARE(image.pixelColor(0, 0), Fuchsia);
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), Fuchsia);
        QVERIFY(image.pixelColor(image.width() / 2, 1) != Fuchsia);
        // a shaped button cuts the corners away
        TTrifaceBtn btn;
        btn.SetFace(face->Picture());
        btn.SetAutoShape(true);
        // With auto-shape on, the outline taken from the face drops the fuchsia corner and keeps
        // the centre.
        QVERIFY(!btn.Outline().contains(QPoint(0, 0)));
        QVERIFY(btn.Outline().contains(QPoint(image.width() / 2, image.height() / 2)));
    }
}

void TstFormRes::SurveyIcons()
{
    FormRes = new TFormRes;
    // The survey icon list holds 9 bitmaps of 16 x 16, independent of the [FormRes_TImage]
    // entries.
    QCOMPARE(FormRes->ImgsType->Count(), 9);
    for (int i = 0; i < 9; ++i)
        QCOMPARE(FormRes->ImgsType->GetBitmap(i).size(), QSize(16, 16));
    // the icons are not replaceable: no image member carries their name
    WriteIni("[FormRes_TImage]\nImgsType=icons.bmp\n");
    Save(Solid(Qt::red, QSize(16, 16)), "icons.bmp", "BMP");
    delete FormRes;
    FormRes = new TFormRes;
    // A red centre pixel would mean the icon list had taken the file named under ImgsType.
    QVERIFY(FormRes->ImgsType->GetBitmap(0).toImage().pixelColor(8, 8) != QColor(Qt::red));
}

void TstFormRes::ReplaceNormalButtonFace()
{
    Save(Solid(QColor(0x20, 0xA0, 0x40), QSize(85, 21)), "plain.bmp", "BMP");
    WriteIni("[Product]\nRes_Path=skin\n[FormRes_TImage]\nImgBtnN=plain.bmp\n");
    // The button and its copied hot face outlive the scoped TFormRes, so the built-in hot face
    // stays available for comparison after that skin is destroyed.
    TTrifaceBtn before;
    {
        TFormRes builtIn;
        before.SetFaceOver(builtIn.ImgBtnH->Picture());
    }
    FormRes = new TFormRes;
    QCOMPARE(FormRes->ImgBtnN->Picture().toImage().pixelColor(40, 10), QColor(0x20, 0xA0, 0x40));
    // Replacing only ImgBtnN must leave the hot face byte for byte as it was.
    QCOMPARE(FormRes->ImgBtnH->Picture().toImage(), before.FaceOver().toImage());
    // a page button takes its faces from the skin
    TTrifaceBtn btn;
    btn.resize(85, 21);
    btn.SetFace(FormRes->ImgBtnN->Picture());
    btn.SetFaceOver(FormRes->ImgBtnH->Picture());
    // Grabbing renders the button, which shows that the replaced normal face is what gets painted,
    // not only what is stored.
    const QImage shot = btn.grab().toImage();
    QCOMPARE(shot.pixelColor(40, 10), QColor(0x20, 0xA0, 0x40));
}

void TstFormRes::ReplacementChosenByExtension_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("bitmap") << "bg.bmp" << QByteArray("BMP");
    QTest::newRow("bitmap, upper case") << "BG.BMP" << QByteArray("BMP");
    QTest::newRow("icon") << "bg.ico" << QByteArray("ICO");
    QTest::newRow("jpeg") << "bg.jpg" << QByteArray("JPG");
    QTest::newRow("jpeg, long") << "bg.jpeg" << QByteArray("JPG");
}

void TstFormRes::ReplacementChosenByExtension()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    // supportedImageFormats lists lower-case names, so the column's "BMP"/"JPG" is lowered before
    // the lookup. A Qt without an ICO or JPEG writer skips the row instead of failing.
    if (!QImageWriter::supportedImageFormats().contains(format.toLower()))
        QSKIP("this Qt cannot write the fixture's format");
    // another size than the built-in 190 x 50: the image resizes with it
    Save(Solid(QColor(0x30, 0x60, 0x90), QSize(64, 32)), file, format.constData());
    // Res_Path ends in a slash here, unlike the other tests, so a trailing separator must work
    // too.
    WriteIni("[Product]\nRes_Path=skin/\n[FormRes_TImage]\nImgBGProgress=" + file + "\n");
    FormRes = new TFormRes;
    QCOMPARE(FormRes->ImgBGProgress->Picture().size(), QSize(64, 32));
    QCOMPARE(FormRes->ImgBGProgress->size(), QSize(64, 32));
    const QColor centre = FormRes->ImgBGProgress->Picture().toImage().pixelColor(32, 16);
    // JPEG is lossy, so each channel may be up to 3 off from 0x30/0x60/0x90. The other formats
    // must match within the same bound.
    QVERIFY2(qAbs(centre.red() - 0x30) < 4 && qAbs(centre.green() - 0x60) < 4 && qAbs(centre.blue() - 0x90) < 4,
             qPrintable(centre.name()));
}

void TstFormRes::KeepsBuiltIn_data()
{
    QTest::addColumn<QString>("ini");
    // Each row names red.bmp, which exists in skin, but the entry is unusable: the folder is
    // wrong, the value is empty, the file is absent, or the section is wrong.
    QTest::newRow("missing folder") << "[Product]\nRes_Path=nowhere\n[FormRes_TImage]\nImgBGMain=red.bmp\n";
    QTest::newRow("empty key") << "[Product]\nRes_Path=skin\n[FormRes_TImage]\nImgBGMain=\n";
    QTest::newRow("missing file") << "[Product]\nRes_Path=skin\n[FormRes_TImage]\nImgBGMain=absent.bmp\n";
    QTest::newRow("other section") << "[Product]\nRes_Path=skin\n[FormRes]\nImgBGMain=red.bmp\n";
}

void TstFormRes::KeepsBuiltIn()
{
    QFETCH(QString, ini);
    // The recorder collects dialogs instead of showing them; the test expects none for these quiet
    // fallbacks.
    TDialogRecorder dialogs;
    Save(Solid(Qt::red, QSize(600, 450)), "red.bmp", "BMP");
    WriteIni(ini);
    FormRes = new TFormRes;
    QVERIFY(FormRes->ImgBGMain->Picture().toImage().pixelColor(300, 200) != QColor(Qt::red));
    QCOMPARE(FormRes->ImgBGMain->Picture().size(), QSize(600, 450));
    QVERIFY(dialogs.Records.isEmpty());
}

void TstFormRes::EmptyResPathMeansProgramFolder()
{
    QVERIFY(Solid(Qt::red, QSize(85, 21)).save(m_Dir->filePath("face.bmp"), "BMP"));
    // No [Product] section, so Res_Path is empty, and face.bmp is saved in the program folder
    // itself, not in skin.
    WriteIni("[FormRes_TImage]\nImgBtnD=face.bmp\n");
    // The empty Res_Path resolves to the program folder with a trailing slash, to which the file
    // name is appended.
    QCOMPARE(TFormRes::ResourceFolder(), m_Dir->path() + "/");
    FormRes = new TFormRes;
    QCOMPARE(FormRes->ImgBtnD->Picture().toImage().pixelColor(3, 3), QColor(Qt::red));
}

void TstFormRes::UnreadableFileEndsReplacing_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("damaged jpeg") << "bad.jpg" << QByteArray("\xFF\xD8\xFF\xE0 not really a JPEG");
    QTest::newRow("not a bitmap") << "bad.bmp" << QByteArray("BM but nothing after it");
    // Each file's content is chosen to fail its reader: a JPEG start with no valid image, a bitmap
    // signature with nothing after it, a few bytes under a metafile extension, an unknown
    // extension, and an empty file.
    QTest::newRow("metafile") << "bad.wmf" << QByteArray("\xD7\xCD\xC6\x9A", 4);
    QTest::newRow("unknown extension") << "bad.xyz" << QByteArray("whatever");
    QTest::newRow("empty jpeg") << "bad.jpeg" << QByteArray();
}

void TstFormRes::UnreadableFileEndsReplacing()
{
    QFETCH(QString, bad);
    QFETCH(QByteArray, content);
    TDialogRecorder dialogs;
    Save(Solid(Qt::red, QSize(600, 450)), "red.bmp", "BMP");
    Save(Solid(Qt::red, QSize(85, 21)), "face.bmp", "BMP");
    QFile file(SkinFile(bad));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // first good, second unreadable, third good but never reached
    WriteIni("[Product]\nRes_Path=skin\n[FormRes_TImage]\nImgBGMain=red.bmp\nImgFrameBG=" + bad
             + "\nImgBtnN=face.bmp\n");
    // In replacing order ImgBGMain comes before ImgFrameBG and ImgFrameBG before ImgBtnN, so the
    // failure in the middle decides what the third image gets.
    FormRes = new TFormRes;
    QCOMPARE(FormRes->ImgBGMain->Picture().toImage().pixelColor(10, 10), QColor(Qt::red));
    QCOMPARE(FormRes->ImgFrameBG->Picture().size(), QSize(600, 323));
    QVERIFY(FormRes->ImgBtnN->Picture().toImage().pixelColor(40, 10) != QColor(Qt::red));
    // One failure gives exactly one exception dialog, and nothing further is reported for the
    // skipped entry.
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Kind, DialogKind::Exception);
    // section('.', -1) takes the extension, such as "jpg" from "bad.jpg", which the message must
    // mention.
    QVERIFY2(dialogs.Records[0].Text.contains(bad.section('.', -1)), qPrintable(dialogs.Records[0].Text));
}

void TstFormRes::DamagedJpegReportsError_data()
{
    QFile source(":/skin/ImgBGProgress.jpg");
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray good = source.readAll();
    QByteArray flipped = good;
    // Inverting bytes 2 to 39 keeps the two-byte start marker and ruins the header right after it.
    for (int i = 2; i < 40 && i < flipped.size(); ++i)
        flipped[i] = char(~flipped[i]); // the header's markers
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("good") << good << true;
    // Half a file still decodes to the full 190 x 50 size. The missing part is filled in rather
    // than treated as an error.
    QTest::newRow("end missing") << good.left(good.size() / 2) << true; // a warning, the rest grey
    QTest::newRow("header damaged") << flipped << false;
    QTest::newRow("only the start marker") << good.left(2) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("not a jpeg") << QByteArray("GIF89a......") << false;
}

void TstFormRes::DamagedJpegReportsError()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, decodes);
    QString error;
    const QImage image = DecodeJpeg(data, &error);
    // Success is judged by a non-null image, and failure must also leave a message in error.
    QCOMPARE(!image.isNull(), decodes);
    if (decodes)
        QCOMPARE(image.size(), QSize(190, 50));
    else
        QVERIFY(!error.isEmpty());
}

// Headers that claim more pixels than a skin could ever need are refused
// before any memory is taken for the picture.
void TstFormRes::PictureSizeLimit_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("jpeg 16000 x 16000") << HostileImages::JpegClaiming(16000, 16000) << QByteArray("JPG") << false;
    // The bound is on pixel count rather than a side: 1600 x 1200 = 1,920,000 pixels passes and
    // one more row fails, while 1 x 60000 passes though its height far exceeds 1200.
    QTest::newRow("jpeg one row past") << HostileImages::JpegClaiming(1600, 1201) << QByteArray("JPG") << false;
    QTest::newRow("jpeg at the limit") << HostileImages::JpegClaiming(1600, 1200) << QByteArray("JPG") << true;
    QTest::newRow("jpeg 1 x 60000") << HostileImages::JpegClaiming(1, 60000) << QByteArray("JPG") << true;
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "BMP");
    QByteArray hugeBmp = bmp;
    // Bytes 18 and 22 start the little-endian width and height of the bitmap header, so FF 3F in
    // each gives 0x3FFF = 16383.
    hugeBmp[18] = hugeBmp[22] = char(0xFF); // width and height 16383
    hugeBmp[19] = hugeBmp[23] = char(0x3F);
    QTest::newRow("bmp") << bmp << QByteArray("BMP") << true;
    QTest::newRow("bmp 16383 x 16383") << hugeBmp << QByteArray("BMP") << false;
    QByteArray topDown = hugeBmp;
    // Bytes 22 to 25 become FF 3F 00 F9, a negative 32-bit height of about minus 117 million. A
    // top-down bitmap of that many rows must be refused just like the tall one.
    topDown[25] = char(0xF9); // a negative height: rows top down, 117 million of them
    QTest::newRow("bmp top-down 16383 x 117M") << topDown << QByteArray("BMP") << false;
}

void TstFormRes::PictureSizeLimit()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, format);
    QFETCH(bool, decodes);
    QString error;
    // JPEG rows go through the JPEG decoder; other formats go through the general picture decoder
    // with the format named. Both must give the same "too large" message.
    const QImage image = format == "JPG" ? DecodeJpeg(data, &error) : DecodePictureData(data, format, &error);
    QCOMPARE(!image.isNull(), decodes);
    if (!decodes)
        QVERIFY2(error.contains("too large"), qPrintable(error));
}

void TstFormRes::JpegDecodesStraightToOpaqueRgb32()
{
    QFile source(":/skin/ImgBGProgress.jpg");
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QImage image = DecodeJpeg(source.readAll());
    // RGB32 holds one 32-bit QRgb per pixel, which is why each scan line can be read as a QRgb
    // array below.
    QCOMPARE(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Every pixel must also carry an alpha of 0xFF, so the picture has no transparent spots.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QVERIFY(std::all_of(line, line + image.width(), [](QRgb p) { return qAlpha(p) == 0xFF; }));
    }
}

void TstFormRes::HugePictureFileIsRefused()
{
    QFile file(m_Dir->filePath("huge.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Only the length matters: one byte over MaxPictureFileBytes must make LoadPictureFile throw
    // EPictureError instead of returning a picture.
    QVERIFY(file.resize(MaxPictureFileBytes + 1)); // sparse: costs no disk
    file.close();
    QVERIFY_THROWS_EXCEPTION(EPictureError, LoadPictureFile(file.fileName()));
}

void TstFormRes::PicturesDecodedOnFirstUse()
{
    FormRes = new TFormRes;
    // Creating the skin decodes nothing; DecodedCount is the number of pictures currently held in
    // decoded form.
    QCOMPARE(FormRes->DecodedCount(), 0);
    // The size is known before decoding, so asking for it leaves the decode count unchanged until
    // Picture() is called.
    QCOMPARE(FormRes->ImgBGMain->size(), QSize(600, 450)); // sized from the header
    QCOMPARE(FormRes->ImgBGMain->Picture().size(), QSize(600, 450));
    // Decodes counts every decode so far, while DecodedCount counts pictures held now. The two
    // separate in the release tests below.
    QCOMPARE(FormRes->Decodes(), 1);
    QCOMPARE(FormRes->DecodedCount(), 1);
}

// A window copies the picture; once it is gone (closed, or destroyed) the
// skin lets the picture go and decodes it afresh for the next window.
void TstFormRes::PictureReleasedWhenNoWindowHoldsIt_data()
{
    QTest::addColumn<bool>("closeFirst");
    QTest::newRow("window closed, then destroyed") << true;
    QTest::newRow("window destroyed") << false;
}

void TstFormRes::PictureReleasedWhenNoWindowHoldsIt()
{
    QFETCH(bool, closeFirst);
    FormRes = new TFormRes;
    auto window = std::make_unique<QWidget>();
    auto* background = new TImage(window.get());
    // Assign hands over the skin's picture to the window's image; showing the window makes the
    // skin decode it once.
    background->Assign(FormRes->ImgBGProgress);
    window->show();
    QCOMPARE(FormRes->Decodes(), 1);
    // ReleaseUnused returns how many pictures it let go. A picture held by a shown window is not
    // one of them.
    QCOMPARE(FormRes->ReleaseUnused(), 0); // shown: kept
    TImage other;
    // A second holder shares the already decoded picture, so Decodes stays at 1.
    other.Assign(FormRes->ImgBGProgress); // shares the one decoded picture
    QCOMPARE(FormRes->Decodes(), 1);
    // Clearing the second holder leaves the window's image as the only one holding the picture.
    other.SetPicture(QPixmap());
    if (closeFirst)
        window->close();
    window.reset();
    // QTRY_COMPARE runs the event loop. A window closed before destruction drops the picture
    // without help, while one destroyed while shown leaves it for ReleaseUnused.
    QTRY_COMPARE(FormRes->DecodedCount(), closeFirst ? 0 : 1); // a hidden window lets go by itself
    FormRes->ReleaseUnused();
    QCOMPARE(FormRes->DecodedCount(), 0);
    TImage again;
    again.Assign(FormRes->ImgBGProgress);
    // After a release the next Assign decodes again, so the total rises to 2 while the size stays
    // the built-in 190 x 50.
    QCOMPARE(FormRes->Decodes(), 2);
    QCOMPARE(again.Picture().size(), QSize(190, 50));
}

void TstFormRes::ReplacementKeptAcrossRelease()
{
    Save(Solid(Qt::red, QSize(64, 32)), "progress.bmp", "BMP");
    WriteIni("[Product]\nRes_Path=skin\n[FormRes_TImage]\nImgBGProgress=progress.bmp\n");
    FormRes = new TFormRes;
    // The replacement file is deleted right after creation. The red pixels seen below show its
    // content was read and kept when the skin was created.
    QVERIFY(QFile::remove(SkinFile("progress.bmp"))); // read once, at creation
    for (int use = 1; use <= 2; ++use) {
        TImage window;
        window.Assign(FormRes->ImgBGProgress);
        QCOMPARE(window.Picture().toImage().pixelColor(32, 16), QColor(Qt::red));
        window.SetPicture(QPixmap());
        // Each round holds and clears the picture, so exactly that one picture is released, and
        // the next round decodes it again from the kept content.
        QCOMPARE(FormRes->ReleaseUnused(), 1);
        QCOMPARE(FormRes->Decodes(), use);
    }
}

// Checked when the skin is created, as when every picture was decoded then:
// the error shows at once, before any window asks for a picture.
void TstFormRes::BadReplacementReportedAtCreation()
{
    TDialogRecorder dialogs;
    QFile file(SkinFile("bad.bmp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BM but nothing after it");
    file.close();
    WriteIni("[Product]\nRes_Path=skin\n[FormRes_TImage]\nImgBGMain=bad.bmp\n");
    // The check runs during construction, so the dialog is already recorded once the constructor
    // returns.
    FormRes = new TFormRes;
    QCOMPARE(dialogs.Records.size(), 1);
    QCOMPARE(dialogs.Records[0].Kind, DialogKind::Exception);
    // The message names the full path of the bad file, not just its extension.
    QVERIFY(dialogs.Records[0].Text.contains(SkinFile("bad.bmp")));
    // Checking the replacement keeps nothing decoded. The built-in picture is only decoded when
    // its size is asked for below.
    QCOMPARE(FormRes->DecodedCount(), 0);
    QCOMPARE(FormRes->ImgBGMain->Picture().size(), QSize(600, 450)); // the built-in one stays
}

// A window background shows the skin's picture: a hidden window lets go of
// it, and shown again it takes it anew.
void TstFormRes::HiddenWindowHoldsNoPicture()
{
    FormRes = new TFormRes;
    QWidget window;
    auto* background = new TImage(&window);
    background->SetAutoSize(true);
    // ShowFrom ties the background to the skin's picture without decoding it; auto-size takes the
    // 190 x 50 from the header.
    background->ShowFrom(FormRes->ImgBGProgress);
    QCOMPARE(background->size(), QSize(190, 50));
    QCOMPARE(FormRes->Decodes(), 0); // not yet shown
    window.show();
    QCOMPARE(background->Picture().size(), QSize(190, 50));
    QCOMPARE(FormRes->Decodes(), 1);
    window.hide();
    // Hiding the window makes its background drop the picture at once. The skin's own copy goes
    // only after the event loop runs, hence the QTRY_COMPARE below.
    QVERIFY(!background->HoldsPicture());
    QTRY_COMPARE(FormRes->DecodedCount(), 0);
    window.show();
    QCOMPARE(background->grab().toImage().size(), QSize(190, 50));
    // Showing again takes the picture anew, which costs a second decode.
    QCOMPARE(FormRes->Decodes(), 2);
}

QTEST_MAIN(TstFormRes)
#include "tst_FormRes.moc"
