/*
 * Gives every wizard page its default behaviour and its building blocks. The entry and leave hooks
 * keep PrevPage. RunProgress and EndProgress bracket a device request with the progress dialog,
 * and the Progress pointer marks that span. Enter presses the page's default button. The Add…
 * helpers create the designed controls at fixed geometry, and the skin helpers apply pictures from
 * FormRes. SwitchPage performs one page change in a fixed order, calling the hooks of both pages
 * around the hide and the show.
 */
#include "TFrameBase.h"
#include "CDebug.h"
#include "GlobalVar.h"
#include "Layout.h"
#include "NavTables.h"
#include "TFormProgress.h"
#include "TFormRes.h"
#include "TImage.h"
#include "TTrifaceBtn.h"
#include "TWhiteGroupBox.h"
#include "WindowUtil.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

TFrameBase::TFrameBase(QWidget* parent) : TMessageWindow(parent)
{
    // The same 600 x 323 as the background AddBackground creates.
    resize(600, 323);
}

// metaObject() gives the most derived class declaring Q_OBJECT. A page class without its own
// Q_OBJECT would therefore read its base class's section.
QString TFrameBase::SectionName() const { return QString::fromLatin1(metaObject()->className()); }

void TFrameBase::LoadLayout()
{
    // Without a settings file the captions stay as the controls were built.
    if (!g_Var.Ini)
        return;
    TIniLock lock(*g_Var.Ini);
    ApplyCaptions(this, SectionName(), lock.File());
}

void TFrameBase::ReleasePage() {}

bool TFrameBase::PageEnter(TFrameBase* from, int direction, LPARAM)
{
    // Only a forward entry records the source page, so returning to this page from a later page
    // keeps the page before it. `from` is null on the very first switch.
    if (direction == PAGE_FORWARD)
        PrevPage = from;
    return true;
}

void TFrameBase::PageShown(TFrameBase*, int, LPARAM) {}

bool TFrameBase::PageLeave(TFrameBase*, int direction, LPARAM)
{
    // Forgetting the source page on a backward leave means the next forward entry records it anew.
    if (direction == PAGE_BACK)
        PrevPage = nullptr;
    return true;
}

void TFrameBase::PageHidden(TFrameBase*, int, LPARAM) {}

bool TFrameBase::WndProc(TMessageEvent&) { return false; }

void TFrameBase::PostWizardCmd(WPARAM command)
{
    PostMessage(ApplicationMainWindow(), UM_WIZARD_CMD, command, 0);
}

// The dialog lives on the stack for exactly the modal run. Progress points at it only in between,
// so EndProgress and the protocol handlers act only while it exists.
int TFrameBase::RunProgress(const std::function<void()>& work)
{
    TFormProgress dialog(window()); // stays above the wizard window
    Progress = &dialog;
    dialog.OnWork = work;
    const int result = dialog.ShowCentered(this);
    Progress = nullptr;
    return result;
}

void TFrameBase::EndProgress(int result)
{
    // With no dialog running, a late call does nothing.
    if (Progress)
        Progress->done(result);
}

void TFrameBase::SetDefaultButton(TTrifaceBtn* button)
{
    // The QPointer reads null if the old button was deleted. Clearing the old button first keeps
    // at most one button marked as default.
    if (TTrifaceBtn* old = m_DefaultButton)
        old->SetDefault(false);
    m_DefaultButton = button;
    if (button)
        button->SetDefault(true);
}

TTrifaceBtn* TFrameBase::DefaultButton() const
{
    if (m_DefaultButton)
        return m_DefaultButton;
    // findChild searches the whole subtree, including group boxes.
    return findChild<TTrifaceBtn*>(QStringLiteral("BtnNext"));
}

void TFrameBase::keyPressEvent(QKeyEvent* event)
{
    // Reaches here only when the focused control did not take the key.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        TTrifaceBtn* button = DefaultButton();
        // A disabled button, or one hidden within the page, lets Enter fall through to the base
        // handling.
        if (button && button->isEnabled() && button->isVisibleTo(this)) {
            button->click();
            event->accept();
            return;
        }
    }
    TMessageWindow::keyPressEvent(event);
}

void TFrameBase::SetPageBackground(TImage* image)
{
    // Both the resource form and the image must exist. Otherwise the page keeps no skin
    // background.
    if (FormRes && image)
        image->ShowFrom(FormRes->ImgFrameBG);
}

void TFrameBase::SetButtonFaces(std::initializer_list<TTrifaceBtn*> buttons)
{
    if (!FormRes)
        return;
    for (TTrifaceBtn* button : buttons)
        SetSkinFaces(button, FormRes->ImgBtnN->Picture(), FormRes->ImgBtnH->Picture(), FormRes->ImgBtnD->Picture());
}

void TFrameBase::LoadSkinnedLayout(TImage* background, std::initializer_list<TTrifaceBtn*> buttons)
{
    SetPageBackground(background);
    SetButtonFaces(buttons);
    // Qualified so that a page's LoadLayout override calling this helper does not call itself
    // again.
    TFrameBase::LoadLayout();
}

TImage* TFrameBase::AddBackground()
{
    auto* image = new TImage(this);
    image->setObjectName(QStringLiteral("ImgBG"));
    image->setGeometry(0, 0, 600, 323);
    image->SetAutoSize(true);
    return image;
}

QGroupBox* TFrameBase::AddGroupBox(const char* name, const QString& caption)
{
    auto* box = new TWhiteGroupBox(caption, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(24, 16, 553, 257);
    return box;
}

QLabel* TFrameBase::AddLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* TFrameBase::AddInfoLabel(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    QLabel* label = AddLabel(parent, name, caption, geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* TFrameBase::AddValueLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    QLabel* label = AddLabel(parent, name, QString(), geometry);
    label->setFont(DesignFont(11, true));
    SetValueColour(label);
    return label;
}

void TFrameBase::SetValueColour(QWidget* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x4F, 0x4F, 0x4F));
    label->setPalette(palette);
}

TTrifaceBtn* TFrameBase::AddButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                                   WPARAM command)
{
    auto* button = new TTrifaceBtn(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->SetBounds(left, top, 85, 21);
    // Zero means no connection, so the page wires the click itself. The command is captured by
    // value.
    if (command)
        connect(button, &TTrifaceBtn::clicked, this, [command] { PostWizardCmd(command); });
    return button;
}

QRadioButton* TFrameBase::AddRadioButton(QWidget* parent, const char* name, const QString& caption,
                                         const QRect& geometry, const std::function<void()>& clicked)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    // An empty function leaves the button unconnected.
    if (clicked)
        connect(button, &QRadioButton::clicked, this, clicked);
    return button;
}

bool SwitchPage(TFrameBase*& current, TFrameBase* next, int direction, LPARAM param, const char* trace)
{
    // A refusal happens before anything is hidden, so the page on show and `current` stay as they
    // were.
    if (next && !next->PageEnter(current, direction, param))
        return false;
    // The old page is kept because `current` changes only at the end, after both pages have been
    // told.
    TFrameBase* old = current;
    if (old) {
        old->hide();
        old->PageHidden(next, direction, param);
    }
    if (next) {
        // This runs after PageEnter and before show, since entry may have moved, shown or hidden
        // controls.
        OrderTabsTopToBottom(next);
        NameForScreenReaders(next);
        next->show();
        next->repaint();
        DebugLog("%s %s%s", trace, qUtf8Printable(next->objectName()), direction == PAGE_BACK ? " (back)" : "");
        next->PageShown(old, direction, param);
        // This runs after the page is shown, so the new page's visible controls can take the
        // focus.
        MoveFocusOffHiddenPage(next);
    }
    current = next;
    return true;
}
