#pragma once
// Small tools shared by the borderless windows of the shell and the pages.
#include <QFont>
#include <QSize>
#include <functional>

class QMouseEvent;
class QWidget;
class QPixmap;
class TImage;
class TTrifaceBtn;

// The forms' typeface at a size in pixels ("Tahoma", as designed).
QFont DesignFont(int pixelSize, bool bold = false);
// A window sized to its content: the union of its children, at least
// `minimum`, at most what its screen shows.
void SizeToContent(QWidget* window, QSize minimum);
// Centres a top-level window on its screen.
void CentreOnScreen(QWidget* window);
// Dragging `background` with the left button moves the borderless window
// through the window manager (the caption drag of a framed one): one move
// per press, which the window manager ends on release.
void DragWindowBy(QWidget* window, TImage* background);
// The keyboard visits the focusable controls under `root` from top to
// bottom, left to right within a row.
void OrderTabsTopToBottom(QWidget* root);
// After `page` has been shown in place of another: when the keyboard focus
// was left on a control now hidden (in the page just left), it moves to the
// page's first input control in tab order (not a button), else to the page
// itself, whose default button Enter then presses; left on the hidden page,
// Enter would press that page's default button.
void MoveFocusOffHiddenPage(QWidget* page);
// Edit boxes, lists and combo boxes without a name of their own are named
// for screen readers by their label: the one just left of them on their row,
// else the one just above.
void NameForScreenReaders(QWidget* root);
// The creation steps every designed window shares: the caption becomes the
// application title, captions come from the window's settings section, the
// background copies its skin picture, then positions and visibility come
// from "<name>_CtrlPos" / "<name>_Visible" (the window's objectName).
void ApplyWindowLayout(QWidget* window, TImage* background, const TImage* skinPicture);
// A skinned button's faces (normal, mouse over, pressed); its outline then
// follows the face's opaque pixels, as the designed forms have it.
void SetSkinFaces(TTrifaceBtn* button, const QPixmap& face, const QPixmap& over, const QPixmap& down);
// Calls `then` once, from the event loop, after the window's first frame has
// been painted. Call it before the window is first shown.
void CallAfterFirstFrame(QWidget* window, std::function<void()> then);
