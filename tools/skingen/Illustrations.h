#pragma once
// The things the pictures show: the device, a computer, a router or access
// point, a laptop and a games console. Each fits the given rectangle and
// answers where its network port is.
#include <QPainter>
#include <QRectF>

namespace Skin {
// The KVA-410BRX: a small white box with one antenna and status lights.
QPointF PaintDevice(QPainter& p, const QRectF& r);
// A desktop computer: monitor and tower; the port is at the tower's back.
QPointF PaintComputer(QPainter& p, const QRectF& r);
// A wireless router or access point with two antennas.
QPointF PaintRouter(QPainter& p, const QRectF& r);
// An open laptop.
void PaintLaptop(QPainter& p, const QRectF& r);
// A games console with a controller beside it.
QPointF PaintConsole(QPainter& p, const QRectF& r);
// A power adapter with its lead ending at `to`.
void PaintPowerAdapter(QPainter& p, const QRectF& r, QPointF to);
// A numbered step marker.
void PaintStepNumber(QPainter& p, QPointF centre, int number);
}
