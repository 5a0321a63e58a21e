#pragma once
// Profile sub-page: the WEP key, its length and the authentication. A key is
// 5 or 13 printable ASCII characters, or 10 or 26 hexadecimal digits.
#include "TFrameBoxPage.h"
#include <QByteArrayView>

class TFrameWlProfWEP : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameWlProfWEP(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void PageShown(TFrameBase* from, int direction, LPARAM param) override;
    void BtnNextClick() override;
    void CmbWEPSelect();

    QLabel* LbWEP;
    QComboBox* CmbWEP;
    QLabel* LbWEPKey;
    QLineEdit* EdtKey1;
    QLabel* LbAuthen;
    QComboBox* CmbAuthen;
};
