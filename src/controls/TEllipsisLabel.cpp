/*
 * Shortens a label's single-line caption to fit its width. Path mode takes precedence over word
 * mode, and word mode over end mode; with none of them on, QLabel paints as usual.
 */
#include "TEllipsisLabel.h"

#include <QPainter>

void TEllipsisLabel::SetEllipsisEnd(bool on)
{
    m_EllipsisEnd = on;
    update();
}

void TEllipsisLabel::SetEllipsisWord(bool on)
{
    m_EllipsisWord = on;
    update();
}

void TEllipsisLabel::SetEllipsisPath(bool on)
{
    m_EllipsisPath = on;
    update();
}

QString TEllipsisLabel::ShownText(int width) const
{
    const QString caption = text();
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(caption) <= width)
        return caption;
    if (m_EllipsisPath)
        return metrics.elidedText(caption, Qt::ElideMiddle, width);
    // Word mode: if ElideRight gives "Open the netw…" for "Open the network settings", the
    // ellipsis is dropped, the text is cut at the blank at 8, and "Open the…" results.
    if (m_EllipsisWord) {
        const QString ellipsis(QChar(0x2026));
        QString cut = metrics.elidedText(caption, Qt::ElideRight, width);
        cut.chop(1); // the ellipsis
        const int blank = int(cut.lastIndexOf(QLatin1Char(' ')));
        if (blank > 0 && blank < caption.size() && caption.at(blank) == QLatin1Char(' '))
            cut.truncate(blank);
        return cut.trimmed() + ellipsis;
    }
    if (m_EllipsisEnd)
        return metrics.elidedText(caption, Qt::ElideRight, width);
    return caption;
}

void TEllipsisLabel::paintEvent(QPaintEvent* event)
{
    if (!m_EllipsisEnd && !m_EllipsisWord && !m_EllipsisPath) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(foregroundRole()));
    // The text is aligned as the label is, drawn in its foreground colour, within the contents
    // rectangle.
    painter.drawText(area, int(alignment()) | Qt::TextSingleLine, ShownText(area.width()));
}
