#pragma once
// The report list of the device and access-point pages. Its header shows an
// arrow picture in the sort column; clicking a header only records the sort
// column and direction, the owning page sorts the items itself.
#include <QPixmap>
#include <QTreeWidget>

class TSortListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TSortListView(QWidget* parent = nullptr);

    bool Increase() const { return m_Increase; }
    void SetIncrease(bool ascending);
    int SortColunm() const { return m_SortColumn; } // the designed name, kept as spelled
    void SetSortColumn(int column);
    int SkipSort1() const { return m_SkipSort1; }
    void SetSkipSort1(int column);
    const QPixmap& IncBMP() const { return m_IncBMP; }
    void SetIncBMP(const QPixmap& arrow); // copies
    const QPixmap& DecBMP() const { return m_DecBMP; }
    void SetDecBMP(const QPixmap& arrow); // copies

    // A click on a column header: the skipped column changes nothing, the
    // sort column flips the direction, another column becomes the sort
    // column with the direction kept.
    void HeaderClick(int column);

    // Where one header item puts its arrow and its caption.
    struct THeaderLayout {
        QRect Arrow; // empty: no arrow
        QRect Text;
    };
    // `arrowSize` empty when the item shows no arrow; `textSize` is the
    // caption's measured size; `alignment` the column's horizontal one.
    static THeaderLayout LayoutHeaderItem(const QRect& item, QSize arrowSize, QSize textSize,
                                          Qt::Alignment alignment);

    // Paints one header item: background, caption (end-ellipsis), arrow.
    void DrawHeaderItem(QPainter& painter, const QRect& item, int column) const;

signals:
    // After the sort column and direction were updated by a header click.
    void ColumnClick(int column);

private:
    void RepaintHeader();

    bool m_Increase = true;
    int m_SortColumn = 0;
    int m_SkipSort1 = -1;
    QPixmap m_IncBMP;
    QPixmap m_DecBMP;
};
