/*
 * Maps the current page and the navigation inputs to a single step forward or back. The switches
 * only read their inputs and change nothing; TFormMain::Navigate carries out the step they return.
 */
#include "NavTables.h"
#include "ConfigTypes.h"

// After the IP stage the wireless pages follow: the choice of method in
// access-point mode, the profile pages straight away in client mode.
static PageId WirelessStart(const NavInputs& in)
{
    // Access-point mode is checked against DEVICE_AP; every other mode goes straight to the
    // profile pages.
    return in.DeviceMode == DEVICE_AP ? PageId::SetWlMethod : PageId::WlProfile;
}

NavStep ForwardStep(PageId current, const NavInputs& in)
{
    switch (current) {
    case PageId::None:
    case PageId::Welcome:
        return NavStep::To(PageId::License, PAGE_FORWARD);
    case PageId::License:
        return NavStep::To(PageId::Tutorial, PAGE_FORWARD);
    case PageId::Tutorial:
        return NavStep::To(PageId::Tutorial2, PAGE_FORWARD);
    case PageId::Tutorial2:
        return NavStep::To(PageId::DevList, PAGE_FORWARD);
    case PageId::DevList:
        return NavStep::To(PageId::Password, PAGE_FORWARD);
    case PageId::Password:
        return NavStep::To(PageId::WlModeSel, PAGE_FORWARD);
    case PageId::WlModeSel:
        // In access-point mode the setup method page follows; in every other mode the site survey
        // follows.
        return NavStep::To(in.DeviceMode == DEVICE_AP ? PageId::SetupMethod : PageId::SiteSurvey, PAGE_FORWARD);
    case PageId::SetupMethod:
        // At stage 0 a static IP choice first visits the IP page. Otherwise the wireless pages
        // follow and the IP stage is committed. At stage 1 it has already been committed, so the
        // step carries no commit. Any other stage stays.
        if (in.ConfigStage == 0 && in.StaticIpSelected)
            return NavStep::To(PageId::DevIPCfg, PAGE_FORWARD);
        if (in.ConfigStage == 0)
            return NavStep::To(WirelessStart(in), PAGE_FORWARD, true);
        if (in.ConfigStage == 1)
            return NavStep::To(WirelessStart(in), PAGE_FORWARD);
        return NavStep::StayHere();
    case PageId::DevIPCfg:
        // Leaving the IP page commits the IP stage before the switch.
        return NavStep::To(WirelessStart(in), PAGE_FORWARD, true);
    case PageId::SetWlMethod:
        // Method 0 leads to WPS and method 1 to the profile or the survey. Any other method value
        // stays.
        if (in.SetupMethod == 0)
            return NavStep::To(PageId::WPSMethod, PAGE_FORWARD);
        if (in.SetupMethod == 1)
            return NavStep::To(in.DeviceMode == DEVICE_AP ? PageId::WlProfile : PageId::SiteSurvey, PAGE_FORWARD);
        return NavStep::StayHere();
    case PageId::SiteSurvey:
        if (in.SetupMethod == 1)
            return NavStep::To(PageId::WlProfile, PAGE_FORWARD);
        if (in.SetupMethod == 0)
            return NavStep::To(PageId::WPSMethod, PAGE_FORWARD);
        // Method 2 goes back to the setup method page even though the step is forward.
        if (in.SetupMethod == 2)
            return NavStep::To(PageId::SetupMethod, PAGE_FORWARD);
        return NavStep::StayHere();
    case PageId::WlProfile:
        // false: the container moved to its next sub-page itself, or refused
        return in.SubPageAnswer ? NavStep::To(PageId::Success, PAGE_FORWARD) : NavStep::StayHere();
    case PageId::WPSMethod:
        return NavStep::To(PageId::Success, PAGE_FORWARD);
    case PageId::Success:
        // Success leads forward to the setup method page again.
        return NavStep::To(PageId::SetupMethod, PAGE_FORWARD);
    case PageId::AdhocMode:
    case PageId::WlConfig:
        return NavStep::StayHere();
    }
    // Reached only for a value outside the enumerators.
    return NavStep::StayHere();
}

NavStep BackStep(PageId current, const NavInputs& in)
{
    switch (current) {
    case PageId::License:
    case PageId::Tutorial:
        // Close carries modal result 2, the same result as a window-manager close.
        return NavStep::Close(2); // back to the launcher
    case PageId::Tutorial2:
        return NavStep::To(PageId::Tutorial, PAGE_BACK);
    case PageId::DevList:
        return NavStep::To(PageId::Tutorial2, PAGE_BACK);
    case PageId::Password:
    case PageId::WlModeSel:
        return NavStep::To(PageId::DevList, PAGE_BACK);
    case PageId::SetupMethod:
        return NavStep::To(in.DeviceMode == DEVICE_AP ? PageId::WlModeSel : PageId::SiteSurvey, PAGE_BACK);
    case PageId::DevIPCfg:
        return NavStep::To(PageId::SetupMethod, PAGE_BACK);
    case PageId::SetWlMethod:
        return NavStep::To(in.StaticIpSelected ? PageId::DevIPCfg : PageId::SetupMethod, PAGE_BACK);
    case PageId::SiteSurvey:
        return NavStep::To(PageId::WlModeSel, PAGE_BACK);
    case PageId::WlProfile:
        // false: the container moved back one sub-page itself, or refused
        if (!in.SubPageAnswer)
            return NavStep::StayHere();
        // The mode is checked first and then the method. In client mode, method 0 leaves nowhere
        // to go back to, so the step is to stay.
        if (in.DeviceMode == DEVICE_AP)
            return NavStep::To(PageId::SetWlMethod, PAGE_BACK);
        if (in.SetupMethod == 1)
            return NavStep::To(PageId::SiteSurvey, PAGE_BACK);
        if (in.SetupMethod == 2)
            return NavStep::To(in.StaticIpSelected ? PageId::DevIPCfg : PageId::SetupMethod, PAGE_BACK);
        return NavStep::StayHere();
    case PageId::WPSMethod:
        // Entered as if going forward, so the method page re-initialises its choice.
        if (in.DeviceMode == DEVICE_AP)
            return NavStep::To(PageId::SetWlMethod, PAGE_FORWARD);
        // Client mode returns to the survey as a normal back step.
        return NavStep::To(PageId::SiteSurvey, PAGE_BACK);
    case PageId::Success:
        return NavStep::To(PageId::WlModeSel, PAGE_BACK);
    case PageId::None:
    case PageId::Welcome:
    case PageId::AdhocMode:
    case PageId::WlConfig:
        return NavStep::StayHere();
    }
    return NavStep::StayHere();
}
