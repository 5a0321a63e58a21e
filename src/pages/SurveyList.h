#pragma once
// The access-point list of the site survey page and of the WPS access-point
// dialog: rows that own a copy of their survey entry, the cell texts and
// icons, the page's own sort, and the owner-drawn look (stripes, selection,
// blue highlighted rows, icons from the skin's ImgsType).
#include "ConfigTypes.h"
#include "TSortListView.h"
#include "WirelessChoices.h"

#include <QList>

QString BssidText(const uint8_t bssid[6]);
// Small image indexes into ImgsType.
int SignalImage(int32_t signal);
int RowImage(const SurveyEntry& entry);

// One row: owns its entry; its image indexes sit in SurveyImageRole.
class TSurveyItem : public QTreeWidgetItem {
public:
    TSurveyItem(const SurveyEntry& entry, TAuthTexts texts);
    SurveyEntry Entry;
};

inline constexpr int SurveyImageRole = Qt::UserRole + 1; // int, absent = no image

// The rows' order by the sort column: <0, 0 or >0, already turned for a
// descending sort.
int CompareSurveyRows(const TSurveyItem& a, const TSurveyItem& b, int column, bool increase);

class TSurveyListView : public TSortListView {
    Q_OBJECT
public:
    explicit TSurveyListView(QWidget* parent, TAuthTexts texts);

    enum Column { ColIcon, ColSsid, ColChannel, ColSignal, ColEncryption, ColAuthentication, ColBssid };

    // Appends a row per entry in the given order, then sorts once.
    void Fill(const QList<SurveyEntry>& entries);
    // Frees every row's entry.
    void Clear();
    // Sorts by SortColunm and Increase; the selected row stays selected.
    void SortRows();
    // The selected row's entry, or null.
    const SurveyEntry* SelectedEntry() const;
    static const TSurveyItem* Row(const QTreeWidgetItem* item);

    // Colours of the owner drawing.
    static const QColor StripeOdd, StripeEven, SelectedFill, SelectedFrame, HighlightText;

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void PaintStripes(QPainter& painter) const;
    void PaintCell(QPainter& painter, const TSurveyItem& row, int column, const QRect& cell) const;

    TAuthTexts m_Texts;
};
