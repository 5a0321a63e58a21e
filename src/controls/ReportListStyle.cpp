/*
 * Configures a report list in one call: single whole-row selection without editing or tree
 * decoration, a delegate that draws grey grid lines and sets a minimum row height, and inactive
 * selection colours copied from the active ones.
 */
#include "ReportListStyle.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {
// The light lines between cells of a report list.
class TGridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The default cell is painted first so the lines lie on top. Each cell draws only its
        // bottom and right edges, so neighbouring cells share one line.
        QStyledItemDelegate::paint(painter, option, index);
        painter->save();
        painter->setPen(QColor(0xD8, 0xD8, 0xD8));
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
    // Rows as tall as their text and a little air, so the grid lines cut no
    // descender.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A font 13 pixels high gives rows of at least 16 pixels.
        size.setHeight(qMax(size.height(), option.fontMetrics.height() + 3));
        return size;
    }
};
}

void ApplyReportStyle(QTreeWidget* list)
{
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setItemDelegate(new TGridLineDelegate(list));
    QPalette palette = list->palette();
    // Without this, the selected row would take the inactive colours once focus leaves the list.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    list->setPalette(palette);
}
