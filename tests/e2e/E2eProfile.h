#pragma once
// The wireless profile sub-pages driven end to end as a user drives them:
// the page proposes, the user keeps or changes, Next goes on. Used with a
// TE2eKit inside its RunWizard steps.
#include "E2eKit.h"
#include "TEllipsisLabel.h"
#include "TFrameWlProfConfirm.h"
#include "TFrameWlProfPSK.h"
#include "TFrameWlProfSSID.h"
#include "TFrameWlProfSecurity.h"
#include "TFrameWlProfWEP.h"
#include "TFrameWlProfWlMode.h"
#include "TFrameWlProfile.h"

#include <QComboBox>

// What the user chooses on the profile pages; Expected* what the pages
// propose on their own before the user touches them.
struct TProfileChoice {
    QString ExpectedSsid{}; // proposed on the SSID page
    QString Ssid{};         // typed over it when not empty
    int ExpectedSecurity = 0;
    int Security = 0;     // 0 none, 1 WEP, 2 WPA-PSK
    int ExpectedWpaMode = -1; // WPA-PSK: the mode proposed (-1: not checked)
    int KeyLength = 0;    // WEP: 0 = 64 bit, 1 = 128 bit
    int Auth = 0;         // WEP authentication code
    QString Key{};
};

class TE2eProfile {
public:
    explicit TE2eProfile(TE2eKit& kit) : Kit(kit) {}

    TFrameWlProfile* Profile() const { return Kit.Find<TFrameWlProfile>("FrameWlProfile1", Kit.Main()); }
    TFrameWlProfConfirm* Confirm() const { return Profile()->FrameWlProfConfirm1; }
    QString SubPageName() const
    {
        return Profile()->CurrentSubPage ? Profile()->CurrentSubPage->objectName() : QString();
    }

    // Picks the item carrying `code` with the keyboard, as a user does.
    [[nodiscard]] static bool Choose(QComboBox* combo, int code)
    {
        QTest::keyClick(combo, Qt::Key_Home);
        while (combo->currentData().toInt() != code && combo->currentIndex() + 1 < combo->count())
            QTest::keyClick(combo, Qt::Key_Down);
        E2E_COMPARE(combo->currentData().toInt(), code);
        return true;
    }

    // From the SSID sub-page (just entered) to the confirmation sub-page.
    [[nodiscard]] bool WalkToConfirm(const TProfileChoice& c)
    {
        E2E_TRY_COMPARE(Kit.PageName(), QStringLiteral("FrameWlProfile1"));
        TFrameWlProfile* p = Profile();
        E2E_TRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfSSID1"));
        E2E_COMPARE(p->FrameWlProfSSID1->EdtSSID->text(), c.ExpectedSsid);
        if (!c.Ssid.isEmpty())
            TE2eKit::Type(p->FrameWlProfSSID1->EdtSSID, c.Ssid);
        TE2eKit::Click(p->FrameWlProfSSID1->BtnNext);
        E2E_TRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfWlMode1"));
        E2E_COMPARE(p->FrameWlProfWlMode1->CmbMode->currentData().toInt(), 9);
        TE2eKit::Click(p->FrameWlProfWlMode1->BtnNext);
        E2E_TRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfSecurity1"));
        E2E_COMPARE(p->FrameWlProfSecurity1->CmbSecurity->currentData().toInt(), c.ExpectedSecurity);
        E2E_VERIFY(Choose(p->FrameWlProfSecurity1->CmbSecurity, c.Security));
        TE2eKit::Click(p->FrameWlProfSecurity1->BtnNext);
        if (c.Security == 1) {
            E2E_TRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfWEP1"));
            TFrameWlProfWEP* wep = p->FrameWlProfWEP1;
            E2E_VERIFY(Choose(wep->CmbWEP, c.KeyLength));
            TE2eKit::Type(wep->EdtKey1, c.Key);
            E2E_VERIFY(Choose(wep->CmbAuthen, c.Auth));
            TE2eKit::Click(wep->BtnNext);
        } else if (c.Security == 2) {
            E2E_TRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfPSK1"));
            TFrameWlProfPSK* psk = p->FrameWlProfPSK1;
            if (c.ExpectedWpaMode >= 0)
                E2E_COMPARE(psk->CmbWPAMode->currentData().toInt(), c.ExpectedWpaMode);
            TE2eKit::Type(psk->EdtPassphrase, c.Key);
            TE2eKit::Click(psk->BtnNext);
        }
        E2E_TRY_COMPARE(SubPageName(), QStringLiteral("FrameWlProfConfirm1"));
        return true;
    }

    // Connect (or Configure) on the confirmation sub-page; returns when the
    // progress dialog has closed.
    [[nodiscard]] bool Send(const QString& caption)
    {
        E2E_COMPARE(Confirm()->BtnNext->text(), caption);
        TE2eKit::Click(Confirm()->BtnNext);
        return true;
    }

    TE2eKit& Kit;
};
