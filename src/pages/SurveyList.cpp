/*
 * Builds and draws the access-point list. Each TSurveyItem copies its survey entry, fills the
 * column texts from it and stores small-image indexes under SurveyImageRole. Fill adds the rows,
 * and SortRows reorders them by taking all of them out, stable-sorting with CompareSurveyRows and
 * putting them back, keeping the selection. Drawing is owner-made: paintEvent lays alternating
 * stripes under the whole viewport. drawRow then paints the selection frame, the cells in the
 * header's visual order and the grid lines, and PaintCell places each icon and its elided text.
 */
#include "SurveyList.h"
#include "ReportListStyle.h"
#include "TFormRes.h"
#include "TextUtil.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>

const QColor TSurveyListView::StripeOdd(255, 255, 225);
const QColor TSurveyListView::StripeEven(255, 255, 255);
const QColor TSurveyListView::SelectedFill(229, 236, 248);
const QColor TSurveyListView::SelectedFrame(152, 181, 226);
const QColor TSurveyListView::HighlightText(0, 0, 255);

namespace {
constexpr int kSmallImage = 16; // ImgsType pictures are 16 x 16
constexpr int kTextInset = 5;
const QColor kGridLine(0xD8, 0xD8, 0xD8);

struct TColumnDesign {
    const char* Caption;
    int Width;
    Qt::Alignment Align;
};
// Indexed by the Column enum, so this order must match ColIcon through ColBssid; PaintCell also
// reads Align by logical column.
constexpr TColumnDesign kColumns[] = {
    {"", 30, Qt::AlignLeft},           {"SSID", 115, Qt::AlignLeft},           {"Channel", 50, Qt::AlignHCenter},
    {"Signal", 60, Qt::AlignLeft},     {"Encryption", 70, Qt::AlignHCenter},   {"Authentication", 80, Qt::AlignHCenter},
    {"BSSID", 110, Qt::AlignLeft},
};

// Rows one pixel taller than the small images, or as tall as the font needs.
class TRowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Example: a 13-pixel font gives max(17, 15) = 17, and a 20-pixel font gives 22. A width
        // of 0 leaves column widths to the header.
        return QSize(0, std::max(kSmallImage + 1, option.fontMetrics.height() + 2));
    }
};

// The header's sort arrow: a small grey triangle pointing up or down.
QPixmap SortArrow(bool up)
{
    // The arrow is 9 by 5 pixels and transparent outside the triangle, with its tip at x 4.5, the
    // middle of the width.
    QPixmap arrow(9, 5);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (up) {
        path.moveTo(0, 5);
        path.lineTo(9, 5);
        path.lineTo(4.5, 0);
    } else {
        path.moveTo(0, 0);
        path.lineTo(9, 0);
        path.lineTo(4.5, 5);
    }
    p.fillPath(path, QColor(110, 110, 110));
    return arrow;
}

// Returns -1, 0 or 1 by comparing instead of subtracting, so large or unsigned values cannot wrap.
int CompareNumbers(auto a, auto b) { return a == b ? 0 : (a < b ? -1 : 1); }
}

QString BssidText(const uint8_t bssid[6]) { return MacToText(bssid); }

// Each 20 points of signal is one image step from 4 to 8. Example: 65 / 20 = 3 gives image 7, and
// 100 / 20 = 5 clamps to 4, giving image 8.
int SignalImage(int32_t signal) { return 4 + std::clamp(signal / 20, 0, 4); }

// The padlock follows the authentication, not the cipher.
int RowImage(const SurveyEntry& entry) { return (entry.StationIcon ? 1 : 0) + (entry.Authentication ? 2 : 0); }

// Every column except the icon column gets a text; the icon column keeps an empty caption and only
// an image index. The signal column carries both a percentage text and a bar image.
TSurveyItem::TSurveyItem(const SurveyEntry& entry, TAuthTexts texts) : Entry(entry)
{
    setText(TSurveyListView::ColSsid, FieldQText(entry.Ssid));
    setText(TSurveyListView::ColChannel, QString::number(entry.Channel));
    setText(TSurveyListView::ColSignal, QStringLiteral("%1%").arg(entry.Signal));
    setText(TSurveyListView::ColEncryption, EncryptionText(entry.Encryption));
    setText(TSurveyListView::ColAuthentication, AuthenticationText(entry.Authentication, texts));
    setText(TSurveyListView::ColBssid, BssidText(entry.Bssid));
    setData(TSurveyListView::ColIcon, SurveyImageRole, RowImage(entry));
    setData(TSurveyListView::ColSignal, SurveyImageRole, SignalImage(entry.Signal));
}

int CompareSurveyRows(const TSurveyItem& a, const TSurveyItem& b, int column, bool increase)
{
    int result = 0;
    switch (column) {
    case TSurveyListView::ColChannel:
        // Numeric columns compare their values rather than their texts, so channel 11 sorts after
        // channel 9.
        result = CompareNumbers(uint32_t(a.Entry.Channel), uint32_t(b.Entry.Channel));
        break;
    case TSurveyListView::ColSignal:
        result = CompareNumbers(a.Entry.Signal, b.Entry.Signal);
        break;
    case TSurveyListView::ColBssid:
        // BSSIDs compare byte by byte over their 6 bytes.
        result = CompareNumbers(std::memcmp(a.Entry.Bssid, b.Entry.Bssid, 6), 0);
        break;
    default: // the icon column compares the (empty) captions
        // Every other column, including SSID, encryption and authentication, compares its shown
        // text without regard to case.
        result = CompareNumbers(a.text(column).compare(b.text(column), Qt::CaseInsensitive), 0);
        break;
    }
    // Negating the result keeps equal rows at 0, so the stable sort leaves ties in their previous
    // order in either direction.
    return increase ? result : -result;
}

TSurveyListView::TSurveyListView(QWidget* parent, TAuthTexts texts) : TSortListView(parent), m_Texts(texts)
{
    setObjectName(QStringLiteral("SurveyList"));
    ApplyReportStyle(this);
    setItemDelegate(new TRowHeightDelegate(this));
    setColumnCount(int(std::size(kColumns)));
    QTreeWidgetItem* captions = headerItem();
    for (int i = 0; i < columnCount(); ++i) {
        captions->setText(i, QString::fromLatin1(kColumns[i].Caption));
        captions->setTextAlignment(i, kColumns[i].Align);
        header()->resizeSection(i, kColumns[i].Width);
    }
    // The icon size comes from the skin's image list when FormRes exists; otherwise the view keeps
    // its default size.
    if (FormRes)
        setIconSize(QSize(FormRes->ImgsType->Width(), FormRes->ImgsType->Height()));
    SetIncBMP(SortArrow(true));
    SetDecBMP(SortArrow(false));
    // Opens sorted by signal, strongest first; the icon column never sorts.
    SetSortColumn(ColSignal);
    SetIncrease(false);
    SetSkipSort1(ColIcon);
    // Clicks on the icon column do nothing; any other click re-sorts by whatever SortColunm and
    // Increase report.
    connect(this, &TSortListView::ColumnClick, this, [this](int column) {
        if (column != ColIcon)
            SortRows();
    });
}

const TSurveyItem* TSurveyListView::Row(const QTreeWidgetItem* item) { return dynamic_cast<const TSurveyItem*>(item); }

void TSurveyListView::Fill(const QList<SurveyEntry>& entries)
{
    QList<QTreeWidgetItem*> rows;
    rows.reserve(entries.size());
    for (const SurveyEntry& entry : entries)
        rows.append(new TSurveyItem(entry, m_Texts));
    // Updates stay off while rows are added and sorted, so the list is painted only in its final
    // order.
    setUpdatesEnabled(false);
    addTopLevelItems(rows);
    SortRows();
    setUpdatesEnabled(true);
}

void TSurveyListView::Clear()
{
    setUpdatesEnabled(false);
    clear(); // the rows free their entries
    setUpdatesEnabled(true);
}

void TSurveyListView::SortRows()
{
    // The selection is remembered before the rows are taken out and is restored once they are
    // back.
    QTreeWidgetItem* selected = selectedItems().isEmpty() ? nullptr : selectedItems().first();
    const QSignalBlocker quiet(this); // the order changes, not the choice
    // Every top-level row is taken out and added back in the new order, and the static_cast below
    // requires each of them to be a TSurveyItem.
    QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
    const int column = SortColunm();
    const bool increase = Increase();
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return CompareSurveyRows(static_cast<TSurveyItem&>(*a), static_cast<TSurveyItem&>(*b), column, increase) < 0;
    });
    addTopLevelItems(rows);
    if (selected) {
        setCurrentItem(selected);
        selected->setSelected(true);
    }
}

const SurveyEntry* TSurveyListView::SelectedEntry() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    const TSurveyItem* row = selected.isEmpty() ? nullptr : Row(selected.first());
    return row ? &row->Entry : nullptr;
}

void TSurveyListView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        PaintStripes(painter);
    }
    TSortListView::paintEvent(event);
}

void TSurveyListView::PaintStripes(QPainter& painter) const
{
    // Stripes follow the row index: the first visible row fixes the parity, y and height. With an
    // empty list, stripes start at y 2 with height kSmallImage + 1. Example: if the top row has
    // index 3 it gets StripeOdd and the next row StripeEven, and the stripes keep going past the
    // last row to fill the viewport.
    QTreeWidgetItem* top = itemAt(QPoint(1, 1));
    int index = top ? indexOfTopLevelItem(top) : 0;
    int y = top ? visualItemRect(top).top() : 2;
    const int height = top ? visualItemRect(top).height() : kSmallImage + 1;
    const int width = viewport()->width();
    for (; y < viewport()->height(); y += height, ++index)
        painter.fillRect(0, y, width, height, index % 2 ? StripeOdd : StripeEven);
}

void TSurveyListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* row = Row(itemFromIndex(index));
    if (!row)
        return;
    painter->save();
    // Coordinates follow horizontal scrolling: left is the negated header offset and right adds
    // the header's full length, so the frame and grid span every column even when scrolled.
    const int left = -header()->offset();
    const int top = option.rect.top();
    const int height = option.rect.height();
    const int right = left + header()->length();
    if (row->isSelected()) {
        painter->setPen(SelectedFrame);
        painter->setBrush(SelectedFill);
        // The frame is one pixel narrower and two pixels shorter than the row, which keeps it
        // inside the grid lines drawn below.
        painter->drawRect(QRect(left, top, right - left - 1, height - 2));
    }
    painter->setPen(row->Entry.Highlight ? HighlightText : QColor(Qt::black));
    painter->setFont(font());
    int x = left + 1;
    // Cells are drawn in visual order so that moved header sections appear where they show; x
    // starts one pixel in from the left edge.
    for (int visual = 0; visual < header()->count(); ++visual) {
        const int column = header()->logicalIndex(visual);
        const int width = header()->sectionSize(column);
        PaintCell(*painter, *row, column, QRect(x, top, width - 1, height - 1));
        x += width;
    }
    // report style grid lines along the row's last pixels
    painter->setPen(kGridLine);
    painter->drawLine(left, top + height - 1, right - 1, top + height - 1);
    // Each column's right edge gets a vertical line on its last pixel, with edge adding up section
    // sizes in the same visual order.
    for (int visual = 0, edge = left; visual < header()->count(); ++visual) {
        edge += header()->sectionSize(header()->logicalIndex(visual));
        painter->drawLine(edge - 1, top, edge - 1, top + height - 1);
    }
    painter->restore();
}

void TSurveyListView::PaintCell(QPainter& painter, const TSurveyItem& row, int column, const QRect& cell) const
{
    const QString text = row.text(column);
    const QVariant image = row.data(column, SurveyImageRole);
    if (text.isEmpty() && !image.isValid())
        return;
    int textLeft = cell.left();
    if (image.isValid() && FormRes) {
        const QPixmap icon = FormRes->ImgsType->GetBitmap(image.toInt());
        painter.drawPixmap(cell.left() + 1, cell.top(), icon);
        // Text starts after the icon plus a 1-pixel gap.
        textLeft += icon.width() + 1;
    }
    if (text.isEmpty())
        return;
    // The text area is inset by kTextInset on both sides. Example: with cell left 100, right 159
    // and no icon, the area starts at 105 and is 159 - 5 - 100 - 5 + 1 = 50 wide.
    const QRect area(textLeft + kTextInset, cell.top(), cell.right() - kTextInset - textLeft - kTextInset + 1,
                     cell.height());
    if (area.width() <= 0)
        return;
    const QFontMetrics metrics(font());
    // The text is centred vertically by hand and then drawn top-aligned in a box one line tall;
    // text too wide for the cell ends in an ellipsis on the right.
    const int textTop = cell.top() + (cell.height() - metrics.height()) / 2;
    // visualAlignment swaps left and right in right-to-left layouts.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), kColumns[column].Align);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
    painter.drawText(QRect(area.left(), textTop, area.width(), metrics.height()),
                     int(align | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextExpandTabs, shown);
}
