#pragma once
// The skin's palette and the drawing helpers the pictures share.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace Skin {
// Palette: deep blue brand colours on light, calm page surfaces.
inline const QColor Navy(0x0B, 0x2F, 0x5B);
inline const QColor Blue(0x15, 0x65, 0xC0);
inline const QColor BlueLight(0x2E, 0x8B, 0xD8);
inline const QColor Sky(0x4F, 0xB3, 0xE8);
inline const QColor Ink(0x1B, 0x2A, 0x3A);
inline const QColor InkSoft(0x5B, 0x6B, 0x7D);
inline const QColor PageTop(0xF7, 0xF9, 0xFC);
inline const QColor PageBottom(0xE9, 0xEF, 0xF6);
inline const QColor Line(0xC9, 0xD5, 0xE3);
inline const QColor Cable(0x1E, 0x88, 0xE5);
inline const QColor Fuchsia(0xFF, 0x00, 0xFF);

// The pictures' typeface: a sans serif with a true bold (the forms' Tahoma
// stand-in has none).
QFont Font(int pixelSize, bool bold = false);

// An RGB picture filled with one colour.
QImage Canvas(int width, int height, const QColor& fill);

// A button face: `paint` draws inside `shape`; pixels the shape does not
// touch at all become fuchsia, its anti-aliased edge is blended with
// `surround` (the colour the button usually sits on).
QImage ShapedFace(int width, int height, const QPainterPath& shape, const QColor& surround,
                  const std::function<void(QPainter&)>& paint);
QPainterPath RoundedRect(const QRectF& rect, qreal radius);

// The page surface: a soft vertical gradient.
void PaintPage(QPainter& p, const QRect& rect);
// Wireless waves: `count` arcs opening towards `angle` degrees.
void PaintWaves(QPainter& p, QPointF origin, qreal angle, int count, qreal step, const QColor& color, qreal width);
// An Ethernet cable between two points, sagging by `sag` pixels.
void PaintCable(QPainter& p, QPointF from, QPointF to, qreal sag);
// A text in `rect`, condensed or made smaller when it would not fit.
void PaintText(QPainter& p, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
               int flags = Qt::AlignCenter);
}
