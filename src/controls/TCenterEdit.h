#pragma once
// A single-line edit whose text is centred (the boxes of the IP address
// control).
#include <QLineEdit>

class TCenterEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCenterEdit(QWidget* parent = nullptr) : QLineEdit(parent) { setAlignment(Qt::AlignCenter); }
};
