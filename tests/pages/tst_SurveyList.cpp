// The access-point list of the site survey page and the WPS dialog: cell
// texts and icons, the page's own sort by every column, and the owner
// drawing (stripes, selection, blue highlighted rows) checked at pixels.
#include "SurveyList.h"
#include "TFormRes.h"

#include <QHeaderView>
#include <QTest>
#include <memory>

namespace {
// Builds a survey entry whose BSSID shares a fixed prefix and differs only in its last byte. The
// tests can therefore order rows by BSSID through lastBssid alone.
SurveyEntry Ap(const char* ssid, int signal, int channel, int encryption, int authentication, uint8_t lastBssid,
               bool highlight = false)
{
    SurveyEntry e;
    CopyText(e.Ssid, ssid);
    const uint8_t bssid[6] = {0x02, 0x10, 0x18, 0xA0, 0x00, lastBssid};
    std::copy_n(bssid, 6, e.Bssid);
    e.Signal = signal;
    e.Channel = channel;
    e.Encryption = uint8_t(encryption);
    e.Authentication = uint8_t(authentication);
    e.Highlight = highlight;
    return e;
}

// SSIDs chosen so that no two columns give the same order.
QList<SurveyEntry> FourAps()
{
    return {Ap("bravo", 40, 6, 3, 3, 0x04), Ap("Delta", 90, 1, 0, 0, 0x02), Ap("alpha", 10, 11, 4, 4, 0x01),
            Ap("charlie", 65, 6, 1, 1, 0x03)};
}

// SSID column of the top-level rows in their current display order. Sort tests compare this list.
QStringList Ssids(const QTreeWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        out << list.topLevelItem(i)->text(TSurveyListView::ColSsid);
    return out;
}
}

class TestSurveyList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void signalImage_data();
    void signalImage();
    void rowImage_data();
    void rowImage();
    void cellTexts_data();
    void cellTexts();
    void rowCells();
    void ssidCell_data();
    void ssidCell();
    void opensStrongestFirst();
    void sortByColumn_data();
    void sortByColumn();
    void equalChannelsCompareEqual();
    void iconHeaderChangesNothing();
    void sortKeepsSelection();
    void drawing();
    void thousandOddRowsSortByEveryColumn();
};

// The shared resource object is created once for the whole test case. The drawing test takes its
// signal icon from FormRes->ImgsType.
void TestSurveyList::initTestCase() { FormRes = new TFormRes(); }

void TestSurveyList::cleanupTestCase()
{
    delete FormRes;
    FormRes = nullptr;
}

void TestSurveyList::signalImage_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("image");
    // Signal-to-image pairs at the band edges. Below 20 gives 4, 20–39 gives 5, 40 gives 6, 79
    // gives 7, and 80 or more gives 8. The out-of-range values fall into the end bands: -7 gives 4
    // and 250 gives 8.
    const int table[][2] = {{0, 4}, {19, 4}, {20, 5}, {39, 5}, {40, 6}, {79, 7}, {80, 8}, {100, 8}, {250, 8}, {-7, 4}};
    for (const auto& row : table)
        QTest::addRow("%d%%", row[0]) << row[0] << row[1];
}

void TestSurveyList::signalImage()
{
    QFETCH(int, signal);
    QFETCH(int, image);
    QCOMPARE(SignalImage(signal), image);
    const TSurveyItem item(Ap("x", signal, 1, 0, 0, 1), TAuthTexts::Full);
    // The item's signal cell must expose the same image index under SurveyImageRole.
    QCOMPARE(item.data(TSurveyListView::ColSignal, SurveyImageRole).toInt(), image);
}

void TestSurveyList::rowImage_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<int>("authentication");
    QTest::addColumn<int>("encryption");
    QTest::addColumn<int>("image");
    // Taken together, the rows give the image as 1 for any nonzero station value plus 2 for a
    // padlock. The padlock follows the authentication code alone, so auth 1 shows one and a WEP
    // cipher with open authentication does not.
    QTest::newRow("access point, open") << 0 << 0 << 0 << 0;
    QTest::newRow("adapter, open") << 1 << 0 << 0 << 1;
    QTest::newRow("access point, WPA2-PSK") << 0 << 3 << 3 << 2;
    QTest::newRow("adapter, WPA2-PSK") << 7 << 3 << 3 << 3;
    QTest::newRow("auth 1: padlock") << 0 << 1 << 0 << 2;
    QTest::newRow("WEP cipher, open auth: no padlock") << 0 << 0 << 1 << 0;
}

void TestSurveyList::rowImage()
{
    QFETCH(int, station);
    QFETCH(int, authentication);
    QFETCH(int, encryption);
    QFETCH(int, image);
    SurveyEntry e = Ap("x", 50, 1, encryption, authentication, 1);
    e.StationIcon = uint8_t(station);
    QCOMPARE(RowImage(e), image);
    const TSurveyItem item(e, TAuthTexts::Full);
    QCOMPARE(item.data(TSurveyListView::ColIcon, SurveyImageRole).toInt(), image);
    // Only the icon column carries an image; the SSID cell has none.
    QVERIFY(!item.data(TSurveyListView::ColSsid, SurveyImageRole).isValid());
}

void TestSurveyList::cellTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("encryption");
    QTest::addColumn<QString>("authPage");
    QTest::addColumn<QString>("authDialog");
    // The same code is used for encryption and for authentication. The WPS dialog's texts drop
    // authentication codes 5–7, and codes with no known text show empty.
    QTest::newRow("0") << 0 << "Not Use" << "OPEN" << "OPEN";
    QTest::newRow("1") << 1 << "WEP" << "" << "";
    QTest::newRow("2") << 2 << "TKIP" << "WPA-PSK" << "WPA-PSK";
    QTest::newRow("3") << 3 << "AES" << "WPA2-PSK" << "WPA2-PSK";
    QTest::newRow("4") << 4 << "TKIP/AES" << "WPA-PSK/WPA2-PSK" << "WPA-PSK/WPA2-PSK";
    QTest::newRow("5") << 5 << "" << "WPA" << "";
    QTest::newRow("6") << 6 << "" << "WPA2" << "";
    QTest::newRow("7") << 7 << "" << "WPA/WPA2" << "";
    QTest::newRow("8") << 8 << "" << "" << "";
    QTest::newRow("255") << 255 << "" << "" << "";
}

void TestSurveyList::cellTexts()
{
    QFETCH(int, code);
    QFETCH(QString, encryption);
    QFETCH(QString, authPage);
    QFETCH(QString, authDialog);
    const SurveyEntry e = Ap("x", 50, 1, code, code, 1);
    const TSurveyItem page(e, TAuthTexts::Full);
    const TSurveyItem dialog(e, TAuthTexts::WpsOnly);
    QCOMPARE(page.text(TSurveyListView::ColEncryption), encryption);
    QCOMPARE(dialog.text(TSurveyListView::ColEncryption), encryption);
    QCOMPARE(page.text(TSurveyListView::ColAuthentication), authPage);
    QCOMPARE(dialog.text(TSurveyListView::ColAuthentication), authDialog);
}

void TestSurveyList::rowCells()
{
    // A 32-character SSID is shown whole. The channel 165 is shown as plain text, the signal gets
    // a percent sign, and the BSSID is shown as uppercase colon-separated hex.
    SurveyEntry e = Ap("0123456789abcdef0123456789ABCDEF", 7, 165, 2, 2, 0xEF);
    e.Bssid[0] = 0x0A;
    const TSurveyItem row(e, TAuthTexts::Full);
    QCOMPARE(row.text(TSurveyListView::ColIcon), QString());
    QCOMPARE(row.text(TSurveyListView::ColSsid), QStringLiteral("0123456789abcdef0123456789ABCDEF"));
    QCOMPARE(row.text(TSurveyListView::ColChannel), QStringLiteral("165"));
    QCOMPARE(row.text(TSurveyListView::ColSignal), QStringLiteral("7%"));
    QCOMPARE(row.text(TSurveyListView::ColBssid), QStringLiteral("0A:10:18:A0:00:EF"));
}

void TestSurveyList::ssidCell_data()
{
    QTest::addColumn<QByteArray>("ssid");
    QTest::addColumn<QString>("shown");
    // Valid UTF-8 is decoded.
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9-Net") << QString::fromUtf8("Caf\u00e9-Net");
    // Not UTF-8: one character per byte, no replacement characters.
    QTest::newRow("Latin-1") << QByteArray("Caf\xE9-Net") << QString::fromUtf8("Caf\u00e9-Net");
    // A truncated UTF-8 sequence also falls back to one character per byte, so the lone 0xC3 byte
    // shows as U+00C3.
    QTest::newRow("UTF-8 cut short") << QByteArray("Caf\xC3") << QString::fromUtf8("Caf\u00c3");
}

void TestSurveyList::ssidCell()
{
    QFETCH(QByteArray, ssid);
    const TSurveyItem row(Ap(ssid.constData(), 50, 6, 0, 0, 1), TAuthTexts::Full);
    // QTEST fetches the "shown" column itself and compares it with the cell text.
    QTEST(row.text(TSurveyListView::ColSsid), "shown");
}

// A new list sorts by signal in descending order, and its SkipSort1 column is the icon column.
// Fill applies that order, so signals 90, 65, 40, 10 give Delta, charlie, bravo, alpha.
void TestSurveyList::opensStrongestFirst()
{
    TSurveyListView list(nullptr, TAuthTexts::Full);
    QCOMPARE(list.SortColunm(), int(TSurveyListView::ColSignal));
    QVERIFY(!list.Increase());
    QCOMPARE(list.SkipSort1(), int(TSurveyListView::ColIcon));
    list.Fill(FourAps());
    QCOMPARE(Ssids(list), QStringList({"Delta", "charlie", "bravo", "alpha"}));
}

void TestSurveyList::sortByColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending");
    // The SSID order ignores case, so "Delta" comes after "charlie".
    QTest::newRow("SSID, case-insensitive") << int(TSurveyListView::ColSsid)
                                            << QStringList{"alpha", "bravo", "charlie", "Delta"};
    // Ascending signals 10, 40, 65, 90.
    QTest::newRow("signal") << int(TSurveyListView::ColSignal) << QStringList{"alpha", "bravo", "charlie", "Delta"};
    QTest::newRow("encryption text") << int(TSurveyListView::ColEncryption)
                                     << QStringList{"bravo", "Delta", "alpha", "charlie"}; // AES, Not Use, TKIP/AES, WEP
    QTest::newRow("authentication text") << int(TSurveyListView::ColAuthentication)
                                         << QStringList{"charlie", "Delta", "alpha", "bravo"}; // "", OPEN, WPA-PSK/.., WPA2-PSK
    // Ascending by the BSSID's last byte, 0x01 to 0x04.
    QTest::newRow("BSSID bytes") << int(TSurveyListView::ColBssid)
                                 << QStringList{"alpha", "Delta", "charlie", "bravo"};
}

// A header click on another column sorts by it in the kept direction, a
// second click turns the order round.
void TestSurveyList::sortByColumn()
{
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    TSurveyListView list(nullptr, TAuthTexts::Full);
    list.Fill(FourAps());
    // Signal is already the sort column and descending, so one click turns it ascending. For any
    // other column the direction is set to ascending first, because a click on a new column keeps
    // the current direction.
    if (column == TSurveyListView::ColSignal)
        list.header()->sectionClicked(column); // already the sort column: flips to ascending
    else {
        list.SetIncrease(true);
        list.header()->sectionClicked(column);
    }
    QCOMPARE(list.SortColunm(), column);
    QVERIFY(list.Increase());
    QCOMPARE(Ssids(list), ascending);
    // A second click on the same column reverses the rows exactly.
    list.header()->sectionClicked(column);
    QVERIFY(!list.Increase());
    QStringList descending(ascending.rbegin(), ascending.rend());
    QCOMPARE(Ssids(list), descending);
}

// Rows with equal channels compare 0 in both directions, whatever their other fields. Channel 6
// against 11 gives -1 ascending and 1 descending.
void TestSurveyList::equalChannelsCompareEqual()
{
    const TSurveyItem a(Ap("a", 10, 6, 0, 0, 1), TAuthTexts::Full);
    const TSurveyItem b(Ap("b", 90, 6, 0, 0, 2), TAuthTexts::Full);
    const TSurveyItem far(Ap("c", 50, 11, 0, 0, 3), TAuthTexts::Full);
    for (bool increase : {true, false}) {
        QCOMPARE(CompareSurveyRows(a, b, TSurveyListView::ColChannel, increase), 0);
        QCOMPARE(CompareSurveyRows(b, a, TSurveyListView::ColChannel, increase), 0);
        QCOMPARE(CompareSurveyRows(a, far, TSurveyListView::ColChannel, increase), increase ? -1 : 1);
    }
    // channels compare unsigned: a negative number sorts after every other
    SurveyEntry negative = Ap("n", 1, 0, 0, 0, 4);
    negative.Channel = -1;
    const TSurveyItem n(negative, TAuthTexts::Full);
    QCOMPARE(CompareSurveyRows(n, far, TSurveyListView::ColChannel, true), 1);
    // signal compares signed
    negative.Signal = -1;
    const TSurveyItem weak(negative, TAuthTexts::Full);
    QCOMPARE(CompareSurveyRows(weak, a, TSurveyListView::ColSignal, true), -1);
}

void TestSurveyList::iconHeaderChangesNothing()
{
    TSurveyListView list(nullptr, TAuthTexts::Full);
    list.Fill(FourAps());
    // The first click on a new column keeps the default descending direction, so the rows sort
    // descending by SSID.
    list.header()->sectionClicked(TSurveyListView::ColSsid); // descending by SSID
    const QStringList before = Ssids(list);
    // A click on the icon column, the SkipSort1 column, changes neither the sort column, the
    // direction nor the row order.
    list.header()->sectionClicked(TSurveyListView::ColIcon);
    QCOMPARE(list.SortColunm(), int(TSurveyListView::ColSsid));
    QVERIFY(!list.Increase());
    QCOMPARE(Ssids(list), before);
}

void TestSurveyList::sortKeepsSelection()
{
    TSurveyListView list(nullptr, TAuthTexts::Full);
    list.Fill(FourAps());
    // In the initial strongest-first order, Delta, charlie, bravo, alpha, index 2 is "bravo".
    list.topLevelItem(2)->setSelected(true); // "bravo"
    int selectionSignals = 0;
    connect(&list, &QTreeWidget::itemSelectionChanged, this, [&] { ++selectionSignals; });
    list.header()->sectionClicked(TSurveyListView::ColBssid);
    QVERIFY(list.SelectedEntry());
    QCOMPARE(QString::fromLatin1(list.SelectedEntry()->Ssid), QStringLiteral("bravo"));
    // The selection follows its entry through the sort without emitting itemSelectionChanged.
    QCOMPARE(selectionSignals, 0);
}

// Rows: 0 white, 1 light yellow and selected, 2 white with blue text; the
// stripes go on below the last row.
void TestSurveyList::drawing()
{
    TSurveyListView list(nullptr, TAuthTexts::Full);
    // The size leaves room to the right of the last column and below the third row, so the bare
    // stripes can be sampled there.
    list.resize(521, 199);
    list.Fill({Ap("Plain", 90, 1, 0, 0, 1), Ap("Chosen", 60, 2, 3, 3, 2),
               Ap("WWWWWWWWWW", 30, 3, 0, 0, 3, true)});
    list.topLevelItem(1)->setSelected(true);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QImage shot = list.viewport()->grab().toImage();
    const QRect r0 = list.visualItemRect(list.topLevelItem(0));
    const QRect r1 = list.visualItemRect(list.topLevelItem(1));
    const QRect r2 = list.visualItemRect(list.topLevelItem(2));
    const int h = r0.height();
    // Rows must be at least 17 pixels tall, which leaves room for the 16-pixel icon compared at
    // the end.
    QVERIFY(h >= 17);
    auto at = [&](int x, int y) { return QColor(shot.pixel(x, y)); };
    const int blankX = list.header()->length() + 2; // right of the last column: only the stripe
    QVERIFY(blankX < shot.width());
    QCOMPARE(at(blankX, r0.center().y()), TSurveyListView::StripeEven);
    QCOMPARE(at(blankX, r2.center().y()), TSurveyListView::StripeEven);
    // The three rows fill three row heights. bottom + 1 + h/2 is the middle of stripe index 3,
    // which is odd, and one more h reaches index 4, which is even.
    const int below = r2.bottom() + 1 + h / 2; // the first stripe below the rows: index 3, odd
    QCOMPARE(at(blankX, below), TSurveyListView::StripeOdd);
    QCOMPARE(at(blankX, below + h), TSurveyListView::StripeEven);
    // the selected row: its frame on the top edge, its fill inside an empty stretch
    QCOMPARE(at(r1.left() + 40, r1.top()), TSurveyListView::SelectedFrame);
    QCOMPARE(at(r1.left(), r1.center().y()), TSurveyListView::SelectedFrame);
    const int channelLeft = list.header()->sectionPosition(TSurveyListView::ColChannel);
    // Three pixels into the channel cell, where no text is drawn, the selected row shows its fill.
    // The same spot on row 0 shows the even stripe.
    QCOMPARE(at(channelLeft + 3, r1.center().y()), TSurveyListView::SelectedFill);
    QCOMPARE(at(channelLeft + 3, r0.center().y()), TSurveyListView::StripeEven);
    // To the right of the columns the selected row keeps its odd stripe, so the selection is
    // painted only across the columns.
    QCOMPARE(at(blankX, r1.center().y()), TSurveyListView::StripeOdd);
    // the highlighted row's SSID is drawn in blue, the plain row's in black
    auto inks = [&](const QRect& row, QColor wanted) {
        const int left = list.header()->sectionPosition(TSurveyListView::ColSsid);
        const int right = left + list.header()->sectionSize(TSurveyListView::ColSsid);
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = left; x < right; ++x)
                if (at(x, y) == wanted)
                    return true;
        return false;
    };
    QVERIFY(inks(r2, TSurveyListView::HighlightText));
    QVERIFY(!inks(r0, TSurveyListView::HighlightText));
    QVERIFY(inks(r0, QColor(Qt::black)));
    // the signal icon sits at the cell's left + 1 over the stripe
    const int signalLeft = list.header()->sectionPosition(TSurveyListView::ColSignal) + 1;
    const QImage icon = FormRes->ImgsType->GetBitmap(SignalImage(90)).toImage();
    bool same = true;
    // Only fully opaque icon pixels are compared, because partly transparent ones blend with the
    // stripe beneath.
    for (int y = 0; y < 16 && same; ++y)
        for (int x = 0; x < 16 && same; ++x)
            if (qAlpha(icon.pixel(x, y)) == 255)
                same = QColor(shot.pixel(signalLeft + 1 + x, r0.top() + y)) == QColor(icon.pixel(x, y));
    QVERIFY(same);
}

// Hostile survey content: a thousand rows with SSIDs that are not UTF-8 and
// signals out of range; every column sorts into its order.
void TestSurveyList::thousandOddRowsSortByEveryColumn()
{
    QList<SurveyEntry> entries;
    for (int i = 0; i < 1000; ++i) {
        // Signals span -1000 to 1002 and channels -5 to 294, and both codes run past their known
        // texts. For example, i=1 gives signal 910 and channel 26.
        SurveyEntry e = Ap("", (i * 7919) % 2003 - 1000, (i * 31) % 300 - 5, i % 9, i % 11, uint8_t(i));
        // The leading 0xFF and 0xC3 bytes make every SSID invalid UTF-8, so each one takes the
        // one-character-per-byte path. The third and fourth bytes vary the SSIDs.
        const char bytes[] = {char(0xFF), char(0xC3), char('a' + i % 26), char(0x80 + i % 64), 0};
        CopyText(e.Ssid, bytes);
        // With the high bits of i in byte 4 and the low byte in byte 5, all 1000 BSSIDs differ.
        e.Bssid[4] = uint8_t(i >> 8);
        entries.append(e);
    }
    TSurveyListView list(nullptr, TAuthTexts::Full);
    list.Fill(entries);
    QCOMPARE(list.topLevelItemCount(), 1000);
    // Every column from ColSsid through ColBssid is sorted in both directions.
    for (int column = TSurveyListView::ColSsid; column <= TSurveyListView::ColBssid; ++column) {
        for (bool increase : {true, false}) {
            list.SetSortColumn(column);
            list.SetIncrease(increase);
            list.SortRows();
            for (int i = 1; i < list.topLevelItemCount(); ++i) {
                const auto* a = TSurveyListView::Row(list.topLevelItem(i - 1));
                const auto* b = TSurveyListView::Row(list.topLevelItem(i));
                // Each adjacent pair must be in order under the comparator for that column and
                // direction. The failure message names the column.
                QVERIFY2(CompareSurveyRows(*a, *b, column, increase) <= 0, qPrintable(QString::number(column)));
            }
        }
    }
    // Clear removes every row.
    list.Clear();
    QCOMPARE(list.topLevelItemCount(), 0);
}

QTEST_MAIN(TestSurveyList)
#include "tst_SurveyList.moc"
