#pragma once
// An image that acts as a button: normal, hover or pressed, and disabled
// pictures, taken from an image list or from other image controls (the
// launcher points them at the skin's pictures). Tab buttons of the same tag
// under the same grandparent release each other.
#include "TImage.h"
#include <QPointer>
#include <array>
#include <functional>

#include "TImageList.h"

enum TGWImageSource { gsrcImageList = 0, gsrcImage = 1 };
enum TGWImageStyle { gsButton = 0, gsPushButton = 1, gsTabButton = 2 };

class TGWImage : public TImage {
    Q_OBJECT
public:
    static constexpr int PictureCount = 8;
    // Picture indexes.
    static constexpr int IdxNormal = 0;
    static constexpr int IdxHover = 1;
    static constexpr int IdxDisabled = 3;

    explicit TGWImage(QWidget* parent = nullptr);

    TGWImageSource ImageSource() const { return m_ImageSource; }
    void SetImageSource(TGWImageSource source);
    TGWImageStyle ImageStyle() const { return m_ImageStyle; }
    void SetImageStyle(TGWImageStyle style) { m_ImageStyle = style; }
    TImageList* ImageList() const { return m_ImageList; }
    void SetImageList(TImageList* list); // not owned
    int ImageIndex() const { return m_ImageIndex; }
    // Shows picture `index` when its source has one; otherwise nothing changes.
    void SetImageIndex(int index);

    // Image0 to Image7: other image controls whose pictures are shown (not
    // owned). Setting Image0 shows its picture at once.
    TImage* Image(int n) const;
    void SetImage(int n, TImage* image);

    bool MouseOverEffect() const { return m_MouseOverEffect; }
    void SetMouseOverEffect(bool on) { m_MouseOverEffect = on; }
    bool MouseInside() const { return m_MouseInside; }

    // Shows the picture of the current index, as after loading from a form.
    void Loaded();

    std::function<void(TGWImage*)> OnMouseEnter;
    std::function<void(TGWImage*)> OnMouseLeave;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Focusable images (the launcher's entries) act on Space and Enter and
    // show a focus ring when the keyboard brought the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Hidden with the mouse over it, it comes back with its normal picture.
    void hideEvent(QHideEvent* event) override;

private:
    void ReleaseTabGroup();

    TGWImageSource m_ImageSource = gsrcImageList;
    TGWImageStyle m_ImageStyle = gsButton;
    QPointer<TImageList> m_ImageList;
    int m_ImageIndex = 0;
    std::array<QPointer<TImage>, PictureCount> m_Images;
    bool m_MouseOverEffect = false;
    bool m_MouseInside = false;
};
