#include "TFrameLicense.h"
#include "GlobalVar.h"
#include "NavTables.h"
#include "RichText.h"
#include "TTrifaceBtn.h"
#include "WindowUtil.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QTextDocument>
#include <QTextEdit>

// A licence is a few pages; a larger file is not read whole into the box.
static constexpr qint64 kMaxLicenseBytes = 4 * 1024 * 1024;

TFrameLicense::TFrameLicense(QWidget* parent) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBoxLicense = AddGroupBox("GBoxLicense", QStringLiteral("License Agreement"));
    REdtLicense = new QTextEdit(GBoxLicense);
    REdtLicense->setObjectName(QStringLiteral("REdtLicense"));
    REdtLicense->setGeometry(24, 24, 513, 194);
    REdtLicense->setReadOnly(true);
    REdtLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    REdtLicense->setTabChangesFocus(true); // Tab leaves the text for the check box
    REdtLicense->setFont(DesignFont(11));
    ChkAccept = new QCheckBox(QStringLiteral("I accept the terms in the License Agreement."), GBoxLicense);
    ChkAccept->setObjectName(QStringLiteral("ChkAccept"));
    ChkAccept->setFont(DesignFont(11, true));
    ChkAccept->move(24, 224);
    ChkAccept->adjustSize();
    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Next"), 492, 288);
    connect(BtnBack, &TTrifaceBtn::clicked, this, &TFrameLicense::BtnBackClick);
    connect(BtnNext, &TTrifaceBtn::clicked, this, &TFrameLicense::BtnNextClick);
    // Ticking by program counts as a click too, as the page relies on.
    connect(ChkAccept, &QCheckBox::toggled, this, &TFrameLicense::ChkAcceptClick);
}

void TFrameLicense::LoadLayout()
{
    LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnNext});
    REdtLicense->setAccessibleName(GBoxLicense->title().trimmed());
    ChkAccept->adjustSize();
}

void TFrameLicense::BtnNextClick() { PostWizardCmd(WIZ_NEXT); }

void TFrameLicense::BtnBackClick() { PostWizardCmd(WIZ_BACK); }

void TFrameLicense::ChkAcceptClick() { BtnNext->setEnabled(ChkAccept->isChecked()); }

bool TFrameLicense::LoadLicense()
{
    const QString name = g_Var.ReadSetting("Product", "License", QString());
    if (name.isEmpty())
        return false;
    QFile file(g_Var.ExePath + name);
    if (!QFileInfo(file).isFile())
        return false;
    // A new document, filled before the box sees it: the box then lays it
    // out bit by bit as it shows, instead of all at once after the load.
    auto* document = new QTextDocument(REdtLicense);
    document->setDefaultFont(REdtLicense->font());
    if (file.open(QIODevice::ReadOnly))
        LoadRichText(document, file.read(kMaxLicenseBytes));
    REdtLicense->setDocument(document); // the old one, its child, goes
    REdtLicense->moveCursor(QTextCursor::Start); // read from the top
    return true;
}

bool TFrameLicense::PageEnter(TFrameBase* from, int direction, LPARAM param)
{
    const bool skip = g_Var.Ini && g_Var.Ini->ReadBool(QStringLiteral("Setting"), QStringLiteral("SkipLicense"), false);
    if (direction == PAGE_FORWARD) {
        if (skip) {
            ChkAccept->setChecked(true);
            BtnNextClick();
        } else if (g_Var.LicenseAccepted) {
            BtnNextClick();
        } else if (LoadLicense()) {
            ChkAccept->setChecked(false);
        } else {
            // Goes on only if the box is already ticked: PageLeave decides.
            BtnNextClick();
        }
    } else if (skip) {
        BtnBackClick();
    }
    return TFrameBase::PageEnter(from, direction, param);
}

void TFrameLicense::PageShown(TFrameBase* from, int direction, LPARAM param)
{
    BtnNext->setEnabled(ChkAccept->isChecked());
    TFrameBase::PageShown(from, direction, param);
}

bool TFrameLicense::PageLeave(TFrameBase* to, int direction, LPARAM param)
{
    if (direction == PAGE_FORWARD) {
        if (!ChkAccept->isChecked())
            return false;
        g_Var.LicenseAccepted = true;
    }
    return TFrameBase::PageLeave(to, direction, param);
}
