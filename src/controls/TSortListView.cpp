/*
 * Makes a tree widget serve as a flat list whose header sections are all painted by
 * DrawHeaderItem, through the private TSortHeader. A header click flips the direction or moves the
 * sort column, repaints the header and emits ColumnClick; the view never reorders its items
 * itself, so whoever listens to ColumnClick does the sorting. LayoutHeaderItem is plain geometry:
 * it puts the sort arrow at the right of a section and narrows the caption's rectangle to keep
 * clear of it.
 */
#include "TSortListView.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

namespace {
// Hands the painting of every section to the list view.
class TSortHeader : public QHeaderView {
public:
    explicit TSortHeader(TSortListView* list) : QHeaderView(Qt::Horizontal, list), m_List(list) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        // Sections with an invalid rectangle are not painted.
        if (rect.isValid())
            m_List->DrawHeaderItem(*painter, rect, logicalIndex);
    }

private:
    TSortListView* m_List;
};
}

TSortListView::TSortListView(QWidget* parent) : QTreeWidget(parent)
{
    setHeader(new TSortHeader(this));
    // the view never sorts by itself; its header stays clickable
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // HeaderClick runs first, so receivers of ColumnClick see the new column and direction.
        HeaderClick(column);
        emit ColumnClick(column);
    });
}

void TSortListView::RepaintHeader() { header()->viewport()->update(); }

void TSortListView::SetIncrease(bool ascending)
{
    m_Increase = ascending;
    RepaintHeader();
}

void TSortListView::SetSortColumn(int column)
{
    m_SortColumn = column;
    RepaintHeader();
}

void TSortListView::SetSkipSort1(int column)
{
    m_SkipSort1 = column;
    // For example, skipping column 0 while sorting by 0 moves the sort to column 1.
    if (column == m_SortColumn)
        SetSortColumn(column + 1);
}

void TSortListView::SetIncBMP(const QPixmap& arrow)
{
    m_IncBMP = arrow;
    RepaintHeader();
}

void TSortListView::SetDecBMP(const QPixmap& arrow)
{
    m_DecBMP = arrow;
    RepaintHeader();
}

void TSortListView::HeaderClick(int column)
{
    // A click on the skipped column changes nothing here, but ColumnClick is still emitted.
    if (column == m_SkipSort1)
        return;
    if (column == m_SortColumn)
        SetIncrease(!m_Increase);
    else
        SetSortColumn(column);
}

TSortListView::THeaderLayout TSortListView::LayoutHeaderItem(const QRect& item, QSize arrowSize,
                                                             QSize textSize, Qt::Alignment alignment)
{
    // Edges as left/top inclusive, right/bottom exclusive.
    const int itemRight = item.left() + item.width();
    const int itemBottom = item.top() + item.height();
    THeaderLayout layout;
    if (!arrowSize.isEmpty()) {
        // The arrow sits 5 pixels in from the right edge, centred vertically and clipped to the
        // item. For example, an item at x 100, width 80 and height 20 with an 8 by 8 arrow gives
        // the arrow at (167, 6), 8 by 8.
        const int left = qMax(itemRight - arrowSize.width() - 5, item.left());
        const int right = qMin(left + arrowSize.width(), itemRight);
        const int top = qMax(item.top() + (item.height() - arrowSize.height()) / 2, item.top());
        const int bottom = qMin(top + arrowSize.height(), itemBottom);
        layout.Arrow = QRect(left, top, right - left, bottom - top);
    }
    // In that example the text runs from 105 to 175, so it may overlap the arrow; it is cut back
    // only if the caption would reach the arrow.
    int textLeft = item.left() + 5;
    int textRight = itemRight - 5;
    if (textRight > textLeft && !layout.Arrow.isEmpty()) {
        const int arrowLeft = layout.Arrow.left();
        const int clear = arrowLeft - 2;
        if (alignment & Qt::AlignRight)
            textRight = clear;
        else if (alignment & Qt::AlignHCenter) {
            // The right end of the caption when centred in the text area.
            const int centredEnd = textLeft + (textRight - textLeft + textSize.width()) / 2;
            if (arrowLeft < centredEnd + 2)
                textRight = clear;
        } else if (arrowLeft < textLeft + textSize.width() + 2)
            textRight = clear;
    }
    const int textTop = item.top() + (item.height() - textSize.height()) / 2;
    // The width never goes below 0, so a column too narrow gives an empty text rectangle and
    // DrawHeaderItem skips the caption.
    layout.Text = QRect(textLeft, textTop, qMax(0, textRight - textLeft), textSize.height());
    return layout;
}

void TSortListView::DrawHeaderItem(QPainter& painter, const QRect& item, int column) const
{
    QStyleOptionHeader option;
    option.initFrom(header());
    option.rect = item;
    option.section = column;
    option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, header());

    const QPixmap& arrow = m_Increase ? m_IncBMP : m_DecBMP;
    // The arrow shows only in the sort column, and only when the current direction has a picture.
    const bool showArrow = !arrow.isNull() && column == m_SortColumn;
    QTreeWidgetItem* captions = headerItem();
    const QString caption = captions ? captions->text(column) : QString();
    // right-to-left reading mirrors the column's alignment
    const Qt::Alignment alignment = QStyle::visualAlignment(
        layoutDirection(),
        captions ? Qt::Alignment(captions->textAlignment(column)) & Qt::AlignHorizontal_Mask : Qt::AlignLeft);
    const QFontMetrics metrics(font());
    const QSize textSize(metrics.horizontalAdvance(caption), metrics.height());
    const THeaderLayout layout =
        LayoutHeaderItem(item, showArrow ? arrow.size() : QSize(), textSize, alignment);

    if (!layout.Text.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::ButtonText));
        // The caption is cut with an ellipsis to fit the narrowed rectangle.
        const QString shown = metrics.elidedText(caption, Qt::ElideRight, layout.Text.width());
        // A zero alignment falls back to left.
        painter.drawText(layout.Text, int(alignment ? alignment : Qt::AlignLeft) | Qt::AlignVCenter
                                          | Qt::TextSingleLine | Qt::TextExpandTabs, shown);
    }
    if (!layout.Arrow.isEmpty())
        painter.drawPixmap(layout.Arrow, arrow, QRect(QPoint(0, 0), layout.Arrow.size()));
}
