#pragma once
// A panel whose owner may paint it: OnPaint, when set, replaces the panel's
// own painting (its centred caption).
#include <QFrame>
#include <functional>

class TPaintPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE SetCaption)
public:
    explicit TPaintPanel(QWidget* parent = nullptr) : QFrame(parent) {}

    QString Caption() const { return m_Caption; }
    void SetCaption(const QString& caption);

    std::function<void(TPaintPanel*, QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_Caption;
};
