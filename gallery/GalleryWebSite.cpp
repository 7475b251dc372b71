#include "GalleryWebSite.h"

boost::shared_ptr<CGalleryWebSiteCollection> CGalleryWebSiteCollection::instance()
{
    static boost::shared_ptr<CGalleryWebSiteCollection> sites(new CGalleryWebSiteCollection);
    return sites;
}

CGalleryWebSiteCollection::~CGalleryWebSiteCollection()
{
    for (CGalleryWebSite* site : m_sites)
        delete site;
}

void CGalleryWebSiteCollection::erase(CGalleryWebSite* site)
{
    for (auto it = m_sites.begin(); it != m_sites.end(); ++it) {
        if (*it == site) {
            m_sites.erase(it);
            CGallery::NotifyObservers(GN_Removed, site);
            delete site;
            return;
        }
    }
}
