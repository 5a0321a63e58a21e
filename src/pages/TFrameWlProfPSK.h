#pragma once
// Profile sub-page: the WPA mode and its pre-shared key; the cipher follows
// the mode. A key is 8 to 63 printable ASCII characters or 64 hexadecimal digits.
#include "TFrameBoxPage.h"
#include <QByteArrayView>

class TFrameWlProfPSK : public TFrameBoxPage {
    Q_OBJECT
public:
    explicit TFrameWlProfPSK(QWidget* parent = nullptr);

    void LoadLayout() override;
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override;
    void PageShown(TFrameBase* from, int direction, LPARAM param) override;
    void BtnNextClick() override;
    void CmbWPAModeSelect();

    QLabel* LbWPAMode;
    QComboBox* CmbWPAMode;
    QLabel* LbPassphrase;
    QLineEdit* EdtPassphrase;
    QLabel* LbCipher;
    QLabel* LbCipherValue;
};
