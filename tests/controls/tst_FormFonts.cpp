// The form font: line metrics of its bitmap sizes corrected on loading, and
// bold text drawn bold at the sizes the forms use.
#include "FormFonts.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QtEndian>
#include <QtTest>

namespace {
void Put16(QByteArray& d, int at, int v) { qToBigEndian<quint16>(quint16(v), d.data() + at); }
void Put32(QByteArray& d, int at, quint32 v) { qToBigEndian<quint32>(v, d.data() + at); }

struct TStrike {
    int Ppem, Ascent, Descent;
};
struct TExtent {
    int Ppem, YMax, YMin;
};

// A font file with only the two tables the correction reads: bitmap
// sizes (EBLC) and vertical extents per size (VDMX).
QByteArray MakeFont(const QList<TStrike>& strikes, const QList<TExtent>& extents)
{
    const int eblcAt = 12 + 2 * 16;
    const int eblcSize = 8 + 48 * int(strikes.size());
    const int vdmxAt = eblcAt + eblcSize;
    const int vdmxSize = 6 + 4 + 2 + 4 + 6 * int(extents.size());
    QByteArray d(vdmxAt + vdmxSize, '\0');
    Put16(d, 4, 2);
    d.replace(12, 4, "EBLC");
    Put32(d, 12 + 8, eblcAt);
    d.replace(28, 4, "VDMX");
    Put32(d, 28 + 8, vdmxAt);
    Put32(d, eblcAt + 4, quint32(strikes.size()));
    for (int i = 0; i < strikes.size(); ++i) {
        const int s = eblcAt + 8 + 48 * i;
        d[s + 16] = char(strikes[i].Ascent);
        d[s + 17] = char(strikes[i].Descent);
        d[s + 44] = d[s + 45] = char(strikes[i].Ppem);
    }
    Put16(d, vdmxAt + 4, 1);                // one ratio
    Put16(d, vdmxAt + 6 + 4, 6 + 4 + 2);    // its group's offset
    const int group = vdmxAt + 12;
    Put16(d, group, int(extents.size()));
    for (int i = 0; i < extents.size(); ++i) {
        Put16(d, group + 4 + 6 * i, extents[i].Ppem);
        Put16(d, group + 6 + 6 * i, extents[i].YMax);
        Put16(d, group + 8 + 6 * i, extents[i].YMin);
    }
    return d;
}

QList<TStrike> ReadStrikes(const QByteArray& d)
{
    const int eblcAt = 12 + 2 * 16;
    QList<TStrike> out;
    const int count = qFromBigEndian<quint32>(d.constData() + eblcAt + 4);
    for (int i = 0; i < count; ++i) {
        const int s = eblcAt + 8 + 48 * i;
        out.append({uchar(d[s + 44]), qint8(d[s + 16]), qint8(d[s + 17])});
    }
    return out;
}

bool operator==(const TStrike& a, const TStrike& b)
{
    return a.Ppem == b.Ppem && a.Ascent == b.Ascent && a.Descent == b.Descent;
}

// Dark pixels of a text drawn in black on white.
int Ink(const QFont& font, const QString& text)
{
    QImage image(200, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(2, 20, text);
    p.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

const char* const kWineTahoma = "/usr/share/wine/fonts/tahoma.ttf";
}

Q_DECLARE_METATYPE(QList<TStrike>)
Q_DECLARE_METATYPE(QList<TExtent>)

class TstFormFonts : public QObject {
    Q_OBJECT
private slots:
    void lineMetrics_data()
    {
        QTest::addColumn<QList<TStrike>>("strikes");
        QTest::addColumn<QList<TExtent>>("extents");
        QTest::addColumn<QList<TStrike>>("expected");
        QTest::newRow("each size from its extents")
            << QList<TStrike>{{11, 9, -2}, {13, 10, -3}} << QList<TExtent>{{13, 13, -3}, {11, 11, -2}}
            << QList<TStrike>{{11, 11, -2}, {13, 13, -3}};
        QTest::newRow("a size without extents is kept")
            << QList<TStrike>{{11, 9, -2}, {14, 12, -3}} << QList<TExtent>{{11, 11, -2}}
            << QList<TStrike>{{11, 11, -2}, {14, 12, -3}};
        QTest::newRow("extents that do not fit a byte are ignored")
            << QList<TStrike>{{11, 9, -2}} << QList<TExtent>{{11, 300, -2}} << QList<TStrike>{{11, 9, -2}};
        QTest::newRow("no bitmap sizes") << QList<TStrike>{} << QList<TExtent>{{11, 11, -2}} << QList<TStrike>{};
    }
    void lineMetrics()
    {
        QFETCH(QList<TStrike>, strikes);
        QFETCH(QList<TExtent>, extents);
        QFETCH(QList<TStrike>, expected);
        const QByteArray font = MakeFont(strikes, extents);
        const QByteArray fixed = WithFontLineMetrics(font);
        QCOMPARE(fixed.size(), font.size());
        QCOMPARE(ReadStrikes(fixed), expected);
        QList<int> sizes;
        for (const TStrike& s : strikes)
            sizes.append(s.Ppem);
        QCOMPARE(BitmapSizes(fixed), sizes);
    }

    // A cut or damaged file is read only within its bounds and never grows.
    void damagedFile()
    {
        const QByteArray font = MakeFont({{11, 9, -2}, {13, 10, -3}}, {{11, 11, -2}, {13, 13, -3}});
        for (int length = 0; length < font.size(); ++length) {
            const QByteArray cut = font.left(length);
            QCOMPARE(WithFontLineMetrics(cut).size(), cut.size());
            QVERIFY(BitmapSizes(cut).size() <= 2);
        }
        QByteArray huge = font;
        Put32(huge, 12 + 2 * 16 + 4, 0xFFFFFFFFu); // a strike count far past the end
        QCOMPARE(WithFontLineMetrics(huge).size(), huge.size());
        QCOMPARE(BitmapSizes(huge).size(), 2);
    }

    // With Wine's Tahoma: an 11-pixel font is 11 up and 2 down, as the forms
    // were laid out with, its lines stand apart, and bold carries
    // clearly more ink than regular.
    void tahomaAsDesigned()
    {
        if (!QFile::exists(QString::fromLatin1(kWineTahoma)))
            QSKIP("Wine's Tahoma (fonts-wine) is not installed");
        RegisterFormFonts();
        QFont regular(QStringLiteral("Tahoma"));
        regular.setPixelSize(11);
        UseFormFontBitmaps(regular);
        QFont bold = regular;
        bold.setBold(true);
        UseFormFontBitmaps(bold);
        for (const QFont& font : {regular, bold}) {
            QCOMPARE(QFontMetrics(font).ascent(), 11);
            QCOMPARE(QFontMetrics(font).descent(), 2);
            QVERIFY(QFontMetrics(font).lineSpacing() >= 12); // was 10: wrapped lines touched
        }
        const QString text = QStringLiteral("END-USER LICENSE AGREEMENT");
        QVERIFY2(Ink(bold, text) * 10 > Ink(regular, text) * 13,
                 qPrintable(QStringLiteral("bold %1, regular %2").arg(Ink(bold, text)).arg(Ink(regular, text))));
    }
};

QTEST_MAIN(TstFormFonts)
#include "tst_FormFonts.moc"
