#pragma once
// The dotted ring that shows which picture button has the keyboard focus.
#include <QRect>

class QPainter;
class QWidget;

// Inside `widget`'s rectangle, in a colour that shows on light and dark faces.
void DrawFocusRing(QPainter& painter, const QWidget& widget);
