/*
 * Keeps pictures in the order added, each one's index being its position. Width and height are
 * only stored; Add does not check pictures against them.
 */
#include "TImageList.h"

TImageList::TImageList(int width, int height, QObject* parent)
    : QObject(parent), m_Width(width), m_Height(height)
{
}

int TImageList::Add(const QPixmap& picture)
{
    m_Images.append(picture);
    return Count() - 1;
}

void TImageList::Clear() { m_Images.clear(); }

QPixmap TImageList::GetBitmap(int index) const
{
    if (index < 0 || index >= Count())
        return QPixmap();
    return m_Images.at(index);
}

QIcon TImageList::GetIcon(int index) const
{
    const QPixmap picture = GetBitmap(index);
    // A null pixmap gives a null icon.
    return picture.isNull() ? QIcon() : QIcon(picture);
}
