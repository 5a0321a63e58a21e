#pragma once
// A list of equally sized small pictures, shared by the controls that draw
// glyphs or icons by index (button glyphs, survey list icons, TGWImage).
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>

class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(int width, int height, QObject* parent = nullptr);

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    int Count() const { return int(m_Images.size()); }

    // Returns the new picture's index.
    int Add(const QPixmap& picture);
    void Clear();
    // An empty pixmap for an index out of range.
    QPixmap GetBitmap(int index) const;
    QIcon GetIcon(int index) const;

private:
    int m_Width;
    int m_Height;
    QList<QPixmap> m_Images;
};
