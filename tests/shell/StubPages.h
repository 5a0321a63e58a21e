#pragma once
// Recording pages for the wizard window's tests: every page operation and
// message is written to one shared journal, and a page can be told to refuse
// a switch. The setup method stub answers StaticIpChosen as told, the
// wireless profile stub answers SubPageForward / SubPageBack as scripted.
#include "PageRegistry.h"
#include "SubPageHost.h"
#include "TFrameBase.h"

#include <QStringList>

inline QStringList& Journal()
{
    static QStringList journal;
    return journal;
}

class TStubPage : public TFrameBase {
    Q_OBJECT
public:
    using TFrameBase::TFrameBase;
    bool RefuseEnter = false;
    bool RefuseLeave = false;
    QList<TMessageEvent> Messages;

    static QString Name(const QWidget* page) { return page ? page->objectName() : QStringLiteral("none"); }
    void Log(const char* op, const QWidget* other, int direction)
    {
        Journal() << QStringLiteral("%1.%2(%3,%4)").arg(objectName(), QLatin1String(op), Name(other)).arg(direction);
    }
    void LoadLayout() override
    {
        Journal() << objectName() + QStringLiteral(".LoadLayout");
        TFrameBase::LoadLayout();
    }
    void ReleasePage() override { Journal() << objectName() + QStringLiteral(".ReleasePage"); }
    bool PageEnter(TFrameBase* from, int direction, LPARAM param) override
    {
        Log("PageEnter", from, direction);
        TFrameBase::PageEnter(from, direction, param);
        return !RefuseEnter;
    }
    void PageShown(TFrameBase* from, int direction, LPARAM) override { Log("PageShown", from, direction); }
    bool PageLeave(TFrameBase* to, int direction, LPARAM param) override
    {
        Log("PageLeave", to, direction);
        TFrameBase::PageLeave(to, direction, param);
        return !RefuseLeave;
    }
    void PageHidden(TFrameBase* to, int direction, LPARAM) override { Log("PageHidden", to, direction); }
    bool WndProc(TMessageEvent& msg) override
    {
        Messages.append(TMessageEvent(msg.Msg, msg.WParam, msg.LParam));
        return true;
    }
};

// The setup method page's static-IP choice, read by the forward table.
class TStubSetupMethod : public TStubPage {
    Q_OBJECT
public:
    using TStubPage::TStubPage;
    bool StaticIpChosen() const override { return StaticIp; }
    bool StaticIp = false;
};

class TStubWlProfile : public TStubPage, public TSubPageHost {
    Q_OBJECT
public:
    using TStubPage::TStubPage;
    QList<bool> ForwardAnswers, BackAnswers; // front first; false when empty
    bool SubPageForward() override
    {
        Journal() << QStringLiteral("SubPageForward");
        return !ForwardAnswers.isEmpty() && ForwardAnswers.takeFirst();
    }
    bool SubPageBack() override
    {
        Journal() << QStringLiteral("SubPageBack");
        return !BackAnswers.isEmpty() && BackAnswers.takeFirst();
    }
};

// Registers a stub for every page of the wizard except those listed.
inline void RegisterStubPages(std::initializer_list<PageId> missing = {})
{
    ClearPageRegistry();
    for (const PageInfo& info : kWizardPages) {
        if (std::find(missing.begin(), missing.end(), info.Id) != missing.end())
            continue;
        if (info.Id == PageId::SetupMethod)
            RegisterPage(info.Id, [](QWidget* p) { return new TStubSetupMethod(p); });
        else if (info.Id == PageId::WlProfile)
            RegisterPage(info.Id, [](QWidget* p) { return new TStubWlProfile(p); });
        else
            RegisterPage(info.Id, [](QWidget* p) { return new TStubPage(p); });
    }
}
