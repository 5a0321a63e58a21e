#pragma once
// A label that shortens a caption too long for it with an ellipsis: at the
// end, at a word boundary, or in the middle of a path.
#include <QLabel>

class TEllipsisLabel : public QLabel {
    Q_OBJECT
public:
    explicit TEllipsisLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    bool EllipsisEnd() const { return m_EllipsisEnd; }
    void SetEllipsisEnd(bool on);
    bool EllipsisWord() const { return m_EllipsisWord; }
    void SetEllipsisWord(bool on);
    bool EllipsisPath() const { return m_EllipsisPath; }
    void SetEllipsisPath(bool on);

    // The caption as drawn in `width` pixels.
    QString ShownText(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_EllipsisEnd = false;
    bool m_EllipsisWord = false;
    bool m_EllipsisPath = false;
};
