#pragma once
// The forms ask for "Tahoma" by name. Debian's fonts-wine ships it outside
// the system font folders, so the program registers it itself.
//
// Wine's Tahoma draws its true shapes only in the 1-bit bitmaps it carries
// for the small sizes: its bold outlines are the regular strokes set wider,
// and those bitmaps come with line metrics two pixels shorter than the
// font's own vertical metrics (the 13-pixel line of an 11-pixel Tahoma the
// forms were laid out with). The program therefore corrects the bitmaps'
// line metrics as it loads the files, and draws the sizes that have
// bitmaps with them.
#include <QByteArray>
#include <QFont>
#include <QList>

void RegisterFormFonts();

// The font file with each bitmap size's ascent and descent taken from the
// font's table of vertical extents per size; anything it cannot read
// safely is left as it was.
QByteArray WithFontLineMetrics(QByteArray fontFile);
// The pixel sizes (ppem) for which the font file carries bitmaps.
QList<int> BitmapSizes(const QByteArray& fontFile);

// Draws `font` from its bitmaps when a registered form font has them at
// its pixel size (crisp, with whole-pixel advances); else leaves it.
void UseFormFontBitmaps(QFont& font);
