#pragma once
// Window outlines for the shaped buttons: a face picture becomes a region of
// its opaque pixels, one-pixel-high rectangles per run, combined in batches.
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <stdexcept>

// Raised when a face cannot be turned into an outline; the button then stays
// rectangular.
class EInvalidGraphicOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ButtonShape {
inline constexpr int MaxBatch = 1000;
// The largest face that gets an outline: the wizard's whole window. A larger
// face is refused with the outline error, since no button could show it.
inline constexpr QSize MaxFaceSize(600, 450);
inline constexpr const char* ErrDIBSection = "Failed to create DIB section.";
inline constexpr const char* ErrBatch = "!hBatchRgn";
inline constexpr const char* ErrRegion = "Failed to create region.";
inline constexpr const char* ErrSetRegion = "Failed to set window region.";

// A pixel is transparent when its colour lies within `tolerance` (Euclidean
// distance over red, green and blue) of `trans`. A negative tolerance leaves
// every pixel opaque.
bool IsTransparent(QRgb pixel, QRgb trans, int tolerance);

// One rectangle per run of opaque pixels, rows top to bottom, left to right.
QList<QRect> OpaqueRuns(const QImage& image, QColor trans, int tolerance);

// The union of the runs (as OpaqueRuns makes them), checked in batches of at
// most MaxBatch rectangles, in time linear in their number. Throws
// EInvalidGraphicOperation when no region results.
QRegion RegionFromRuns(const QList<QRect>& runs);

// The face with its transparent pixels given alpha 0, for drawing it over
// something else without its background colour.
QImage WithoutTransparent(const QImage& face, QColor trans, int tolerance);
}
