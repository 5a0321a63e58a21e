/*
 * Loads the Tahoma files from wine's font folder when the system lacks Tahoma. Each file's EBLC
 * strike line metrics are patched from its VDMX extents before registering it, and the embedded
 * bitmap sizes are recorded per weight. UseFormFontBitmaps then turns off antialiasing and asks
 * for full hinting at exactly those pixel sizes. RegisterFormFonts must run first, or the size
 * sets stay empty.
 */
#include "FormFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QSet>
#include <QtEndian>

namespace {

// Bounds-checked big-endian reads of a font file.
struct TFontBytes {
    // TFontBytes holds a non-const reference, which is why BitmapSizes works on a copy. A failed
    // read gives -1 (S16 gives 0), so a bad offset never reads outside the data.
    QByteArray& Data;
    bool Has(qint64 offset, qint64 size) const { return offset >= 0 && size >= 0 && offset + size <= Data.size(); }
    int U8(qint64 o) const { return Has(o, 1) ? uchar(Data[o]) : -1; }
    int U16(qint64 o) const { return Has(o, 2) ? qFromBigEndian<quint16>(Data.constData() + o) : -1; }
    qint64 U32(qint64 o) const { return Has(o, 4) ? qint64(qFromBigEndian<quint32>(Data.constData() + o)) : -1; }
    int S16(qint64 o) const { return Has(o, 2) ? qFromBigEndian<qint16>(Data.constData() + o) : 0; }

    // Offset of a table, or -1.
    qint64 Table(const char* tag) const
    {
        // The table count is at byte 4, and directory entries of 16 bytes start at 12: tag at +0,
        // offset at +8. For example, entry 2 is at byte 44.
        const int count = U16(4);
        for (int i = 0; i < count; ++i) {
            const qint64 entry = 12 + 16 * qint64(i);
            if (!Has(entry, 16))
                return -1;
            if (Data.mid(entry, 4) == tag)
                return U32(entry + 8);
        }
        return -1;
    }
};

// EBLC: a header of 8 bytes, then 48 bytes per size; ppem at +44, the
// horizontal line metrics' ascender and descender at +16 and +17.
constexpr int kStrikeSize = 48;

// The VDMX extents (yMax, yMin) of a pixel size, if the table has them.
bool VdmxExtents(const TFontBytes& f, int ppem, int& yMax, int& yMin)
{
    const qint64 vdmx = f.Table("VDMX");
    // With the table absent, vdmx is -1 and this reads bytes 3 and 4; the check below discards
    // that.
    const int ratios = f.U16(vdmx + 4);
    if (vdmx < 0 || ratios <= 0)
        return false;
    // After a 6-byte header come 4 bytes per ratio, then the group offsets, which are relative to
    // the table's start. With 3 ratios, the first offset is at vdmx+18.
    const int groupOffset = f.U16(vdmx + 6 + 4 * qint64(ratios)); // the first ratio's group
    if (groupOffset < 0)
        return false;
    const qint64 group = vdmx + groupOffset;
    const int records = f.U16(group);
    for (int r = 0; r < records; ++r) {
        // Records start 4 bytes into the group and are 6 bytes each: ppem, yMax, yMin. Record 2 is
        // at group+16.
        const qint64 rec = group + 4 + 6 * qint64(r);
        if (!f.Has(rec, 6))
            return false;
        if (f.U16(rec) == ppem) {
            yMax = f.S16(rec + 2);
            yMin = f.S16(rec + 4);
            return true;
        }
    }
    return false;
}

// Sizes are kept separately for the regular and bold files.
QSet<int>& BitmapSizesOf(bool bold)
{
    static QSet<int> regular, boldSizes;
    return bold ? boldSizes : regular;
}

} // namespace

QList<int> BitmapSizes(const QByteArray& fontFile)
{
    QByteArray copy = fontFile;
    const TFontBytes f{copy};
    QList<int> sizes;
    const qint64 eblc = f.Table("EBLC");
    // With eblc at -1, the loop conditions stop before any strike is read.
    const qint64 count = f.U32(eblc + 4);
    for (qint64 i = 0; eblc >= 0 && i < count && f.Has(eblc + 8 + kStrikeSize * i, kStrikeSize); ++i)
        sizes.append(f.U8(eblc + 8 + kStrikeSize * i + 44));
    return sizes;
}

QByteArray WithFontLineMetrics(QByteArray fontFile)
{
    const TFontBytes f{fontFile};
    const qint64 eblc = f.Table("EBLC");
    const qint64 count = f.U32(eblc + 4);
    for (qint64 i = 0; eblc >= 0 && i < count; ++i) {
        const qint64 strike = eblc + 8 + kStrikeSize * i;
        if (!f.Has(strike, kStrikeSize))
            break;
        int yMax = 0, yMin = 0;
        // A strike without VDMX extents, or with extents that do not fit a signed byte (yMax 0 to
        // 127, yMin -128 to 0), keeps its own metrics.
        if (!VdmxExtents(f, f.U8(strike + 44), yMax, yMin) || yMax < 0 || yMax > 127 || yMin > 0 || yMin < -128)
            continue;
        fontFile[strike + 16] = char(yMax);
        fontFile[strike + 17] = char(yMin);
    }
    return fontFile;
}

void RegisterFormFonts()
{
    // The flag is set before loading, so a failed load is never retried.
    static bool done = false;
    if (done)
        return;
    done = true;
    // When the system already has Tahoma, the size sets stay empty, so UseFormFontBitmaps changes
    // nothing.
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    const struct {
        const char* Path;
        bool Bold;
    } files[] = {{"/usr/share/wine/fonts/tahoma.ttf", false}, {"/usr/share/wine/fonts/tahomabd.ttf", true}};
    constexpr qint64 kMaxFontBytes = 16 * 1024 * 1024;
    for (const auto& file : files) {
        QFile font(QString::fromLatin1(file.Path));
        if (!font.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = font.read(kMaxFontBytes);
        // The patched data is registered, while sizes come from the unpatched data; the patch
        // leaves ppem untouched.
        if (QFontDatabase::addApplicationFontFromData(WithFontLineMetrics(data)) < 0)
            continue;
        for (int size : BitmapSizes(data))
            BitmapSizesOf(file.Bold).insert(size);
    }
}

void UseFormFontBitmaps(QFont& font)
{
    // A font sized in points has pixelSize -1, so it never matches a recorded size.
    if (font.family() != QStringLiteral("Tahoma") || font.italic())
        return;
    if (!BitmapSizesOf(font.bold()).contains(font.pixelSize()))
        return;
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
}
