#pragma once
// The image control: shows one picture at its top-left corner. With AutoSize
// on it takes the size of its picture, so a replaced skin picture of another
// size resizes the background that shows it.
#include <QPixmap>
#include <QWidget>
#include <functional>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    // A picture given by its source is decoded here, on first use.
    const QPixmap& Picture() const;
    void SetPicture(const QPixmap& picture);
    // The picture as a source of the given size, decoded on first use;
    // replaces any picture.
    void SetPictureSource(QSize size, std::function<QPixmap()> decode);
    // Forgets the decoded picture of a source when no copy of it is held
    // anywhere else (no window shows it); the next use decodes it again.
    // True when it was released.
    bool ReleaseUnusedPicture();
    // The picture is in memory (always, unless given by a source).
    bool HoldsPicture() const { return !m_Picture.isNull(); }
    // Copies the other image's picture (no reference is kept).
    void Assign(const TImage* source);
    // Shows the other image's picture (a skin picture) while this one is
    // shown: taken when first used, let go when hidden, so that a hidden
    // window holds none.
    void ShowFrom(const TImage* source);
    QSize PictureSize() const { return m_PictureSize; }

    bool AutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool on);
    bool Stretch() const { return m_Stretch; }
    void SetStretch(bool on);

    int Tag = 0;

signals:
    void Clicked();
    void MousePressed(QMouseEvent* event);
    void MouseMoved(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Called after the picture changed, before the repaint.
    virtual void PictureChanged() {}

private:
    void FitToPicture();

    mutable QPixmap m_Picture;
    QSize m_PictureSize; // known before a source is decoded
    std::function<QPixmap()> m_Decode;
    bool m_AutoSize = false;
    bool m_Stretch = false;
};
