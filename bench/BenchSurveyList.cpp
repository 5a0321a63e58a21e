// The survey list with a full reply's worth of access points: time to fill
// it, to re-sort it by each column (a header click), and to paint it once,
// as medians of five runs. Offscreen; no sockets.
#include "BenchClock.h"
#include "SurveyList.h"
#include "TFormRes.h"

#include <QApplication>
#include <QHeaderView>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
// Builds count rows whose columns differ in order. The SSID uses (i * 7919) % 10007, so i = 1
// gives AP-7919 and i = 2 gives AP-5831, which are not in row order. The last two BSSID bytes hold
// i's low 16 bits, signal runs 0 to 100, and channel runs 1 to 13.
QList<SurveyEntry> Entries(int count)
{
    QList<SurveyEntry> entries;
    for (int i = 0; i < count; ++i) {
        SurveyEntry e;
        const std::string ssid = "AP-" + std::to_string((i * 7919) % 10007);
        CopyText(e.Ssid, ssid);
        e.Bssid[4] = uint8_t(i >> 8);
        e.Bssid[5] = uint8_t(i);
        e.Signal = (i * 37) % 101;
        e.Channel = 1 + i % 13;
        e.Encryption = uint8_t(i % 5);
        e.Authentication = uint8_t(i % 8);
        entries.append(e);
    }
    return entries;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // The copy is sorted and its middle element taken, which is index 2 for five runs.
    return v[v.size() / 2];
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The global FormRes is created before any list is built and deleted after the last run.
    FormRes = new TFormRes();
    // The row count is at least 1, so a non-numeric argument, which atoi reads as 0, gives one
    // row.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const QList<SurveyEntry> entries = Entries(count);
    std::vector<double> fill, sort, paint;
    for (int run = 0; run < 5; ++run) {
        // A fresh list on each run makes every fill start from an empty view.
        TSurveyListView list(nullptr, TAuthTexts::Full);
        list.resize(521, 199);
        int64_t t = MonotonicNs();
        list.Fill(entries);
        fill.push_back((MonotonicNs() - t) / 1e6);
        t = MonotonicNs();
        for (int column = TSurveyListView::ColSsid; column <= TSurveyListView::ColBssid; ++column)
            emit list.header()->sectionClicked(column);
        // The time of all the header clicks is divided by 6 to give the time of one click.
        sort.push_back((MonotonicNs() - t) / 1e6 / 6);
        t = MonotonicNs();
        // grab paints the whole list once into a pixmap, offscreen.
        list.grab();
        paint.push_back((MonotonicNs() - t) / 1e6);
    }
    std::printf("survey list of %d rows: fill %.2f ms, one header-click sort %.2f ms, paint %.2f ms (medians of 5)\n",
                count, Median(fill), Median(sort), Median(paint));
    delete FormRes;
    return 0;
}
