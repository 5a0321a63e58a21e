#pragma once
// The pages' white group box: a framed white area with its caption on the
// top edge. Painted by hand rather than by a style sheet, because a style
// sheet on the box would also restyle every control inside it (fonts lost).
#include <QGroupBox>

class TWhiteGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TWhiteGroupBox(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
