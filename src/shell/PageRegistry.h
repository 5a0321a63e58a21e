#pragma once
// Which page classes exist. The pages library registers its factories at
// start-up (RegisterPages(), an explicit call); the wizard window creates
// every registered page, and a table target whose page is not registered
// resolves to "stay".
#include "PageId.h"
#include <functional>

class QWidget;
class TFrameBase;

using PageFactory = std::function<TFrameBase*(QWidget* parent)>;

void RegisterPage(PageId id, PageFactory factory);
PageFactory RegisteredPage(PageId id); // empty when not registered
void ClearPageRegistry();              // tests start from a known set
