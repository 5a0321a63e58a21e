#pragma once
// An owner-drawn push button: a flat three-dimensional face in two colours,
// an optional glyph from an image list and a centred caption. The base of
// the skinned buttons, which fall back to this painting without a face.
#include <QAbstractButton>
#include <QColor>
#include <QPointer>

class QPainter;
#include "TImageList.h"

struct TButtonDrawState {
    bool Pressed = false;
    bool Disabled = false;
    bool Focused = false;
    bool Default = false;
};

class TColorBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit TColorBtn(QWidget* parent = nullptr);

    QColor ColorLo() const { return m_ColorLo; }
    void SetColorLo(const QColor& color);
    QColor ColorHi() const { return m_ColorHi; }
    void SetColorHi(const QColor& color);
    QColor Color() const { return m_Color; }
    void SetColor(const QColor& color);
    TImageList* Glyphs() const { return m_Glyphs; }
    void SetGlyphs(TImageList* glyphs); // not owned
    int GlyphIndex() const { return m_GlyphIndex; }
    void SetGlyphIndex(int index);
    bool ButtonStyle() const { return m_ButtonStyle; }
    void SetButtonStyle(bool framed);
    bool IsDefault() const { return m_Default; }
    void SetDefault(bool on);

    // Moves and sizes the button; the shaped buttons force their face size.
    virtual void SetBounds(int left, int top, int width, int height);

    TButtonDrawState DrawState() const;

protected:
    virtual void DoDrawButtonFace(QPainter& painter, const TButtonDrawState& state);
    virtual void DoDrawButtonGlyph(QPainter& painter, const TButtonDrawState& state);
    virtual void DoDrawButtonText(QPainter& painter, const TButtonDrawState& state);
    // The size the button takes when asked for `requested`.
    virtual QSize BoundsSize(QSize requested) const { return requested; }

    bool HasGlyph() const;
    QRect TextRect(const TButtonDrawState& state) const;
    // The caption in `rect`, embossed when disabled.
    void DrawCaption(QPainter& painter, QRect rect, const TButtonDrawState& state);
    QColor FrameColor() const;

    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Enter presses the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

private:
    QColor m_ColorLo;
    QColor m_ColorHi;
    QColor m_Color;
    QPointer<TImageList> m_Glyphs;
    int m_GlyphIndex = 0;
    bool m_ButtonStyle = false;
    bool m_Default = false;
};
