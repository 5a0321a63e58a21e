/*
 * Keeps a lazily created static map from page id to factory, filled by RegisterPage. It also
 * derives each page's class and instance names from kWizardPages.
 */
#include "PageRegistry.h"
#include <map>

static std::map<PageId, PageFactory>& Registry()
{
    static std::map<PageId, PageFactory> registry;
    return registry;
}

void RegisterPage(PageId id, PageFactory factory)
{
    // PageId::None is ignored. Registering an id twice replaces the earlier factory.
    if (id != PageId::None)
        Registry()[id] = std::move(factory);
}

PageFactory RegisteredPage(PageId id)
{
    auto it = Registry().find(id);
    return it == Registry().end() ? PageFactory() : it->second;
}

void ClearPageRegistry() { Registry().clear(); }

QString PageClassName(PageId id)
{
    for (const PageInfo& page : kWizardPages)
        if (page.Id == id)
            return QString::fromLatin1(page.ClassName);
    return QString();
}

QString PageInstanceName(PageId id)
{
    const QString cls = PageClassName(id);
    // The first character is dropped and "1" is appended. An unknown id gives an empty name.
    return cls.isEmpty() ? QString() : cls.mid(1) + QLatin1Char('1');
}
