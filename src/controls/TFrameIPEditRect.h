#pragma once
// The four-box address control: one box per number of a dotted quad, with
// the keyboard moving between them as a person types an address ("." and
// the third digit move on, backspace in an empty box and the arrows at the
// ends move across), numbers clamped to 255, and every box normalised when
// the focus leaves the control. Two looks, enabled and disabled.
#include "InputChecks.h"
#include <QFrame>
#include <array>

class QLineEdit;
class TImage;

class TFrameIPEditRect : public QFrame {
    Q_OBJECT
public:
    explicit TFrameIPEditRect(QWidget* parent = nullptr);

    // "a.b.c.d" into boxes 1 to 4; missing parts empty the boxes.
    void SetIPText(const QString& text);
    // Empty when all four boxes are; else the four values joined by ".".
    QString GetIPText() const;
    // The raw text of box n (1 to 4); empty for any other n.
    QString GetOctetText(int n) const;
    // GetIPText as a number in host order; 0 when the control is empty.
    uint32_t GetIPValue() const;
    // What the four boxes hold, as typed.
    AddressBoxes GetBoxes() const;
    void SetEnabled(bool enabled);
    // Focus left the whole control: every box holds its value, unless all are empty.
    void FrameExit();

    TImage* ImgEnableBG;
    TImage* ImgDisableBG;
    std::array<QLineEdit*, 4> Boxes{};

signals:
    // The focus came into the control from outside it.
    void Entered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int BoxIndex(const QObject* object) const;
    void BoxKeyPress(int index, QKeyEvent* key, bool& discard);
    void BoxTextChanged(int index);
    // Moves the focus to box `index`; whole text selected, or caret at `caret` (-1 = end).
    void FocusBox(int index, bool selectAll, int caret = -1);
    void FocusChanged(QWidget* old, QWidget* now);
};
