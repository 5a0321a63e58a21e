#pragma once
// The image control: shows one picture at its top-left corner. With AutoSize
// on it takes the size of its picture, so a replaced skin picture of another
// size resizes the background that shows it.
#include <QPixmap>
#include <QWidget>

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);

    const QPixmap& Picture() const { return m_Picture; }
    void SetPicture(const QPixmap& picture);
    // Copies the other image's picture (no reference is kept).
    void Assign(const TImage* source);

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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Called after the picture changed, before the repaint.
    virtual void PictureChanged() {}

private:
    QPixmap m_Picture;
    bool m_AutoSize = false;
    bool m_Stretch = false;
};
