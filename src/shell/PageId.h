#pragma once
// The wizard's pages, in the order the wizard window owns them. Page
// instances are named after their class without the "T", with suffix "1".
// AdhocMode and WlConfig have no class: no step of the tables leads to them,
// so they are never built (the wizard builds only registered pages); their
// ids and names keep the tables and the settings sections complete.
#include <QString>

enum class PageId {
    None,
    DevList,
    Welcome,
    License,
    Tutorial,
    Password,
    SetupMethod,
    DevIPCfg,
    WlProfile,
    SetWlMethod,
    WPSMethod,
    Success,
    AdhocMode,
    WlModeSel,
    WlConfig,
    SiteSurvey,
    Tutorial2,
};

struct PageInfo {
    PageId Id;
    const char* ClassName;
};

// Every page of the wizard window, in ownership order.
inline constexpr PageInfo kWizardPages[] = {
    {PageId::DevList, "TFrameDevList"},
    {PageId::Welcome, "TFrameWelcome"},
    {PageId::License, "TFrameLicense"},
    {PageId::Tutorial, "TFrameTutorial"},
    {PageId::Password, "TFramePassword"},
    {PageId::SetupMethod, "TFrameSetupMethod"},
    {PageId::DevIPCfg, "TFrameDevIPCfg"},
    {PageId::WlProfile, "TFrameWlProfile"},
    {PageId::SetWlMethod, "TFrameSetWlMethod"},
    {PageId::WPSMethod, "TFrameWPSMethod"},
    {PageId::Success, "TFrameSuccess"},
    {PageId::AdhocMode, "TFrameAdhocMode"},
    {PageId::WlModeSel, "TFrameWlModeSel"},
    {PageId::WlConfig, "TFrameWlConfig"},
    {PageId::SiteSurvey, "TFrameSiteSurvey"},
    {PageId::Tutorial2, "TFrameTutorial2"},
};

QString PageClassName(PageId id);
// "TFrameDevList" -> "FrameDevList1"
QString PageInstanceName(PageId id);
