#pragma once
// The dotted ring that shows which picture button has the keyboard focus.
// As the desktop does with its focus cues, rings show only once the keyboard
// moved the focus (Tab, an arrow or Alt) and until the next mouse press: a
// click leaves no ring.
#include <QRect>

class QPainter;
class QWidget;

// Starts following the keyboard and the mouse, once per application; every
// control that draws a ring calls it when it is created.
void FollowFocusCues();
// Inside `widget`'s rectangle, in a colour that shows on light and dark
// faces; nothing while rings do not show.
void DrawFocusRing(QPainter& painter, const QWidget& widget);
