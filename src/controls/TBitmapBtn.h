#pragma once
// A bitmap button whose faces lie side by side in one strip: normal,
// pressed, and (with three faces) disabled.
#include "TShapedBtn.h"

class TBitmapBtn : public TShapedBtn {
    Q_OBJECT
public:
    explicit TBitmapBtn(QWidget* parent = nullptr);

    const QPixmap& Faces() const { return m_Faces; }
    void SetFaces(const QPixmap& strip); // copies
    int NumFaces() const { return m_NumFaces; }
    void SetNumFaces(int count);

    // The part of the strip the state shows; empty: paint as TColorBtn.
    QRect FaceRect(const TButtonDrawState& state) const;

protected:
    QPixmap ShapeFace() const override;
    void DoDrawButtonFace(QPainter& painter, const TButtonDrawState& state) override;

private:
    QPixmap m_Faces;
    int m_NumFaces = 2;
};
