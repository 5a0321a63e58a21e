/*
 * Fills the page registry by pairing each PageId with a factory that creates that page class under
 * a given parent widget. The wizard can then build any listed page from its id alone.
 */
#include "Pages.h"
#include "PageRegistry.h"
#include "TFrameDevList.h"
#include "TFrameLicense.h"
#include "TFramePassword.h"
#include "TFrameSiteSurvey.h"
#include "TFrameSuccess.h"
#include "TFrameTutorial.h"
#include "TFrameWPSMethod.h"
#include "TFrameWelcome.h"
#include "TFrameWlModeSel.h"
#include "TFrameSetupMethod.h"
#include "TFrameDevIPCfg.h"
#include "TFrameSetWlMethod.h"
#include "TFrameWlProfile.h"

template <typename Page>
static void Register(PageId id)
{
    // The lambda captures nothing and is instantiated once per Page type, so each registered
    // factory creates its own class.
    RegisterPage(id, [](QWidget* parent) -> TFrameBase* { return new Page(parent); });
}

void RegisterPages()
{
    Register<TFrameDevList>(PageId::DevList);
    Register<TFrameWelcome>(PageId::Welcome);
    Register<TFrameLicense>(PageId::License);
    Register<TFrameTutorial>(PageId::Tutorial);
    Register<TFramePassword>(PageId::Password);
    Register<TFrameTutorial2>(PageId::Tutorial2);
    Register<TFrameSuccess>(PageId::Success);
    Register<TFrameWlModeSel>(PageId::WlModeSel);
    Register<TFrameSetupMethod>(PageId::SetupMethod);
    Register<TFrameDevIPCfg>(PageId::DevIPCfg);
    Register<TFrameSiteSurvey>(PageId::SiteSurvey);
    Register<TFrameWPSMethod>(PageId::WPSMethod);
    Register<TFrameSetWlMethod>(PageId::SetWlMethod);
    Register<TFrameWlProfile>(PageId::WlProfile);
}
