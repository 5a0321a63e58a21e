#pragma once
// The wizard's fixed forward and back tables. Each is one pure function of
// the current page and what it reads: the g_Var fields DeviceMode,
// ConfigStage and SetupMethod, the setup method page's StaticIpChosen, and
// (on the wireless profile page only) the container's answer to
// SubPageForward or SubPageBack.
#include "PageId.h"
#include <cstdint>

// Page switch directions passed to the page operations.
enum : int { PAGE_FORWARD = 0, PAGE_BACK = 1 };

struct NavInputs {
    int32_t DeviceMode = 0;
    int32_t ConfigStage = 0;
    int32_t SetupMethod = 0;
    bool StaticIpSelected = false; // the setup method page's StaticIpChosen()
    bool SubPageAnswer = false;    // TFrameWlProfile::SubPageForward / SubPageBack
};

struct NavStep {
    enum Kind { Stay, Show, CloseWizard };
    Kind Action = Stay;
    PageId Target = PageId::None;
    int Direction = PAGE_FORWARD;
    bool CommitIpStage = false; // ConfigStage := 1, NewIp := CurIp, NewWl := CurWl, before the switch
    int ModalResult = 0;        // for CloseWizard

    bool operator==(const NavStep&) const = default;
    static NavStep StayHere() { return {}; }
    static NavStep To(PageId page, int direction, bool commit = false)
    {
        return {Show, page, direction, commit, 0};
    }
    static NavStep Close(int modalResult) { return {CloseWizard, PageId::None, PAGE_BACK, false, modalResult}; }
};

NavStep ForwardStep(PageId current, const NavInputs& in);
NavStep BackStep(PageId current, const NavInputs& in);
