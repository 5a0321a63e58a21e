#pragma once
// What the two bitmap buttons share: corner focus marks or an outline that
// follows the face's opaque pixels (never both), and the size of the face
// while shaped.
#include "TColorBtn.h"
#include <QPixmap>

class TShapedBtn : public TColorBtn {
    Q_OBJECT
public:
    explicit TShapedBtn(QWidget* parent = nullptr);

    bool FocusRect() const { return m_FocusRect; }
    void SetFocusRect(bool on);
    bool AutoShape() const { return m_AutoShape; }
    void SetAutoShape(bool on);
    QColor TransColor() const { return m_TransColor; }
    void SetTransColor(const QColor& color);
    qint16 TransTolerance() const { return m_TransTolerance; }
    void SetTransTolerance(qint16 tolerance);

    // The outline now applied; empty while the button is rectangular.
    QRegion Outline() const { return mask(); }

    // Applies or removes the outline. Throws EInvalidGraphicOperation when
    // the face cannot be shaped; the button is then left rectangular.
    virtual void DoShapeButton();

protected:
    // The picture the outline follows (the normal face).
    virtual QPixmap ShapeFace() const = 0;
    virtual void DoRedrawButton();
    // The face as a 24-bit picture; a null image when that fails.
    virtual QImage DoCreateDIBSection(const QPixmap& face) const;

    QSize BoundsSize(QSize requested) const override;
    // Six-pixel marks at the four corners.
    void DrawFocusMarks(QPainter& painter) const;
    // Reshapes after a property change; a face that cannot be shaped leaves
    // the button rectangular and its error goes to the exception display.
    void Reshape();

private:
    bool m_FocusRect = true;
    bool m_AutoShape = false;
    QColor m_TransColor = QColor(0xFF, 0x00, 0xFF);
    qint16 m_TransTolerance = 0;
};
