/*
 * With OnPaint set, neither the frame nor the caption is drawn; OnPaint gets a painter already
 * open on the panel.
 */
#include "TPaintPanel.h"

#include <QPainter>

void TPaintPanel::SetCaption(const QString& caption)
{
    m_Caption = caption;
    update();
}

void TPaintPanel::paintEvent(QPaintEvent* event)
{
    if (OnPaint) {
        QPainter painter(this);
        OnPaint(this, painter);
        return;
    }
    // Otherwise the frame is drawn first and the caption goes inside it.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, m_Caption);
}
