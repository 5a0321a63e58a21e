/*
 * Builds the frame the box pages share and gives subclasses helpers that place captions,
 * drop-downs and edits inside the group box. Exit and Back are wired to their wizard commands when
 * created. Next calls the subclass's BtnNextClick. Drop-down items carry an integer code in their
 * item data, which SelectedCode reads back.
 */
#include "TFrameBoxPage.h"
#include "AppMessage.h"
#include "Layout.h"
#include "NavTables.h"
#include "TTrifaceBtn.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TFrameBoxPage::TFrameBoxPage(QWidget* parent, const char* boxName, const QString& boxCaption) : TFrameBase(parent)
{
    ImgBG = AddBackground();
    GBox = AddGroupBox(boxName, boxCaption);
    BtnExit = AddButton(this, "BtnExit", QStringLiteral("Exit"), 24, 288, WIZ_EXIT);
    BtnBack = AddButton(this, "BtnBack", QStringLiteral("Back"), 389, 288, WIZ_BACK);
    BtnNext = AddButton(this, "BtnNext", QStringLiteral("Next"), 492, 288);
    // The lambda calls BtnNextClick through the virtual table at click time, so it reaches the
    // subclass override, which is not yet in place while this constructor runs.
    connect(BtnNext, &TTrifaceBtn::clicked, this, [this] { BtnNextClick(); });
}

void TFrameBoxPage::LoadLayout() { LoadSkinnedLayout(ImgBG, {BtnExit, BtnBack, BtnNext}); }

QLabel* TFrameBoxPage::AddCaption(const char* name, const QString& caption, int left, int top, int width)
{
    QLabel* label = AddLabel(GBox, name, caption, QRect(left, top, width, 16));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox* TFrameBoxPage::AddDropDown(const char* name, int left, int top, int width)
{
    auto* combo = new QComboBox(GBox);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setGeometry(left, top, width, 21);
    return combo;
}

QLineEdit* TFrameBoxPage::AddEdit(const char* name, int left, int top, int width, int maxLength)
{
    auto* edit = new QLineEdit(GBox);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(left, top, width, 21);
    edit->setMaxLength(maxLength);
    return edit;
}

void TFrameBoxPage::AddCodeItem(QComboBox* combo, const QString& text, int code) { combo->addItem(text, code); }

int TFrameBoxPage::SelectedCode(const QComboBox* combo, int none)
{
    bool ok = false;
    // Returns none both when no row is selected (index -1) and when the current item's data is not
    // an integer, such as an item added without a code.
    const int code = combo->currentData().toInt(&ok);
    return combo->currentIndex() >= 0 && ok ? code : none;
}

void TFrameBoxPage::Refuse(QWidget* edit, const MessageRef& message)
{
    // Focus moves to the offending box before the error message appears.
    FocusEdit(edit);
    AppError(message.Key, message.Default);
}
