// The sortable list view: header clicks, the skipped column, the header
// item's arrow and caption places.
#include "TSortListView.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

// Covers sort state changes from header clicks, the skipped column, the header item's geometry and
// the drawn arrow.
class TstSortListView : public QObject {
    Q_OBJECT
private slots:
    void HeaderClicks_data();
    void HeaderClicks();
    void SkipSort1MovesSortColumn();
    void ClickOnHeaderUpdatesThenReports();
    void HeaderLayout_data();
    void HeaderLayout();
    void ArrowIsDrawnInSortColumn();
};

// skip -1 means no column is skipped. Clicking the sort column flips the direction; clicking
// another column makes it the sort column and keeps the direction, so "other then same" goes true,
// then column 1 true, then false. A click on the skipped column changes nothing.
void TstSortListView::HeaderClicks_data()
{
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<bool>("increase");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<int>("expectColumn");
    QTest::addColumn<bool>("expectIncrease");

    QTest::newRow("sort column flips") << -1 << 0 << true << QList<int>{0} << 0 << false;
    QTest::newRow("sort column twice returns") << -1 << 0 << true << QList<int>{0, 0} << 0 << true;
    QTest::newRow("other column keeps direction") << -1 << 0 << false << QList<int>{2} << 2 << false;
    QTest::newRow("other then same") << -1 << 0 << true << QList<int>{1, 1} << 1 << false;
    QTest::newRow("skipped column ignored") << 0 << 3 << false << QList<int>{0} << 3 << false;
    QTest::newRow("skipped column, then sort column") << 0 << 3 << false << QList<int>{0, 3} << 3 << true;
    QTest::newRow("no skip: column 0 sorts") << -1 << 3 << false << QList<int>{0} << 0 << false;
}

// HeaderClick is called directly, so only the sort state is checked, without a visible header.
// SetSkipSort1 comes last, and the rows never skip the starting sort column, so the skip never
// moves it.
void TstSortListView::HeaderClicks()
{
    QFETCH(int, skip);
    QFETCH(int, sortColumn);
    QFETCH(bool, increase);
    QFETCH(QList<int>, clicks);
    QFETCH(int, expectColumn);
    QFETCH(bool, expectIncrease);
    TSortListView list;
    list.SetSortColumn(sortColumn);
    list.SetIncrease(increase);
    list.SetSkipSort1(skip);
    for (int column : clicks)
        list.HeaderClick(column);
    QCOMPARE(list.SortColunm(), expectColumn);
    QCOMPARE(list.Increase(), expectIncrease);
}

// The defaults are no skip and sort column 0; skipping column 0 while it is the sort column moves
// sorting on to column 1.
void TstSortListView::SkipSort1MovesSortColumn()
{
    TSortListView list;
    QCOMPARE(list.SkipSort1(), -1);
    QCOMPARE(list.SortColunm(), 0);
    list.SetSkipSort1(0);
    QCOMPARE(list.SortColunm(), 1);
    list.SetSkipSort1(4); // not the sort column: stays
    QCOMPARE(list.SortColunm(), 1);
}

// A real click 5 pixels into section 2 must emit ColumnClick(2) once. The handler reads SortColunm
// while the signal is being handled and must see 2, so the sort state is updated before the signal
// goes out; the list stays without items.
void TstSortListView::ClickOnHeaderUpdatesThenReports()
{
    TSortListView list;
    list.setColumnCount(3);
    list.setHeaderLabels({"A", "B", "C"});
    list.resize(300, 100);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy spy(&list, &TSortListView::ColumnClick);
    int columnSeen = -1;
    connect(&list, &TSortListView::ColumnClick, this, [&](int) { columnSeen = list.SortColunm(); });
    QHeaderView* header = list.header();
    const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(columnSeen, 2); // the page sees the new sort column
    QCOMPARE(list.topLevelItemCount(), 0);
}

void TstSortListView::HeaderLayout_data()
{
    QTest::addColumn<QSize>("arrow");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QRect>("expectArrow");
    QTest::addColumn<QRect>("expectText");
    // item at 100,0 of 100 x 20; text height 12 (top 4)
    const int L = Qt::AlignLeft, R = Qt::AlignRight, C = Qt::AlignHCenter;
    // The item is QRect(100,0,100,20) with a 5-pixel margin, so the text area is x 105 with width
    // 90.
    QTest::newRow("no arrow: whole width") << QSize() << 80 << L << QRect() << QRect(105, 4, 90, 12);
    // A 10 x 8 arrow sits at 100 + 100 - 5 - 10 = 185 and (20 - 8) / 2 = 6 down.
    QTest::newRow("left, short text: clear") << QSize(10, 8) << 30 << L << QRect(185, 6, 10, 8) << QRect(105, 4, 90, 12);
    // Text reaching past 183 is cut to 183 - 105 = 78, ending 2 pixels before the arrow; 105 + 79
    // = 184 is too far, while 78 in the next row just fits.
    QTest::newRow("left, long text: ends before arrow") << QSize(10, 8) << 79 << L << QRect(185, 6, 10, 8) << QRect(105, 4, 78, 12);
    QTest::newRow("left, text just clear") << QSize(10, 8) << 78 << L << QRect(185, 6, 10, 8) << QRect(105, 4, 90, 12);
    // Right-aligned text always ends at 195, past the arrow, so it is always cut to 78.
    QTest::newRow("right: always before arrow") << QSize(10, 8) << 5 << R << QRect(185, 6, 10, 8) << QRect(105, 4, 78, 12);
    QTest::newRow("centre, short: clear") << QSize(10, 8) << 20 << C << QRect(185, 6, 10, 8) << QRect(105, 4, 90, 12);
    // Centred text of 70 in 90 spans 115 to 185 and is cut; text of 20 spans 140 to 160 and is
    // left as it is.
    QTest::newRow("centre, long: before arrow") << QSize(10, 8) << 70 << C << QRect(185, 6, 10, 8) << QRect(105, 4, 78, 12);
    // An arrow larger than the item is clamped to the item's rectangle, leaving the text a width
    // of 0.
    QTest::newRow("arrow wider than item") << QSize(130, 30) << 10 << L << QRect(100, 0, 100, 20) << QRect(105, 4, 0, 12);
}

// LayoutHeaderItem is static, so the geometry is checked without a widget.
void TstSortListView::HeaderLayout()
{
    QFETCH(QSize, arrow);
    QFETCH(int, textWidth);
    QFETCH(int, alignment);
    QFETCH(QRect, expectArrow);
    QFETCH(QRect, expectText);
    const auto layout = TSortListView::LayoutHeaderItem(QRect(100, 0, 100, 20), arrow, QSize(textWidth, 12),
                                                        Qt::Alignment(alignment));
    QCOMPARE(layout.Arrow, expectArrow);
    QCOMPARE(layout.Text, expectText);
}

// Red 9 x 5 for increasing and blue for decreasing. Column 0 starts increasing (red); clicking it
// flips to blue; clicking column 1 moves the blue arrow there, and column 0 loses it.
void TstSortListView::ArrowIsDrawnInSortColumn()
{
    TSortListView list;
    list.setColumnCount(2);
    list.setHeaderLabels({"Name", "MAC Address"});
    list.setColumnWidth(0, 150);
    list.resize(320, 80);
    QPixmap up(9, 5), down(9, 5);
    up.fill(Qt::red);
    down.fill(Qt::blue);
    list.SetIncBMP(up);
    list.SetDecBMP(down);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    auto arrowColourAt = [&](int column) {
        QHeaderView* header = list.header();
        const QImage shot = header->grab().toImage();
        // The middle column of the 9-pixel arrow, which ends 5 pixels before the section's right
        // edge; for column 0 at 0 with width 150 that is 150 - 5 - 9 + 4 = 140.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) - 5 - 9 + 4;
        return shot.pixelColor(x, header->height() / 2);
    };
    QCOMPARE(arrowColourAt(0), QColor(Qt::red));
    QVERIFY(arrowColourAt(1) != QColor(Qt::red));
    list.HeaderClick(0);
    QCOMPARE(arrowColourAt(0), QColor(Qt::blue));
    list.HeaderClick(1);
    QCOMPARE(arrowColourAt(1), QColor(Qt::blue));
    QVERIFY(arrowColourAt(0) != QColor(Qt::blue));
}

QTEST_MAIN(TstSortListView)
#include "tst_SortListView.moc"
