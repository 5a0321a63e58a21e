#pragma once
// The skinned push button of every page: a face picture for the normal,
// mouse-over, pressed and disabled states, an outline that can follow the
// face's opaque pixels, and the plain TColorBtn look without a face.
#include "TShapedBtn.h"

class TTrifaceBtn : public TShapedBtn {
    Q_OBJECT
public:
    explicit TTrifaceBtn(QWidget* parent = nullptr);

    // The setters copy the picture.
    const QPixmap& Face() const { return m_Face; }
    void SetFace(const QPixmap& face);
    const QPixmap& FaceOver() const { return m_FaceOver; }
    void SetFaceOver(const QPixmap& face);
    const QPixmap& FaceDown() const { return m_FaceDown; }
    void SetFaceDown(const QPixmap& face);
    const QPixmap& FaceDisable() const { return m_FaceDisable; }
    void SetFaceDisable(const QPixmap& face);
    bool ShiftOnOver() const { return m_ShiftOnOver; }
    void SetShiftOnOver(bool on);

    bool MouseInside() const { return m_MouseInside; }

    struct TFaceChoice {
        const QPixmap* Picture = nullptr; // null: paint as TColorBtn
        bool Shifted = false;             // drawn one pixel up and left
    };
    // Which face the given state shows, first match winning: disabled,
    // pressed, mouse over (shifted when ShiftOnOver), normal.
    TFaceChoice ChooseFace(const TButtonDrawState& state) const;

protected:
    QPixmap ShapeFace() const override { return m_Face; }
    void DoDrawButtonFace(QPainter& painter, const TButtonDrawState& state) override;
    void DoDrawButtonText(QPainter& painter, const TButtonDrawState& state) override;
    // The shifted over face inside the outline, so no pixel leaks out.
    virtual void DrawShiftFace(QPainter& painter, const QPixmap& face);

    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // A page left with the mouse over the button comes back without the hover face.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void SetMouseInside(bool inside);

    QPixmap m_Face;
    QPixmap m_FaceOver;
    QPixmap m_FaceDown;
    QPixmap m_FaceDisable;
    bool m_ShiftOnOver = false;
    bool m_MouseInside = false;
};
