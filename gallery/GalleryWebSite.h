// Bookmarked web sites shown in the gallery (objects of kind 15) and the
// process-wide list of them.
#pragma once

#include <boost/shared_ptr.hpp>

#include <list>

#include "AtlString.h"
#include "Gallery.h"

class CGalleryWebSite : public CGalleryObject
{
public:
    CGalleryWebSite(const CAtlString& title, int scope) : CGalleryObject(GOT_WebSite), m_title(title), m_scope(scope) {}
    const CAtlString& GetTitle() const { return m_title; }
    // The preference scope it was read from: 1 the user's, 0 the system's,
    // -1 none.
    int GetScope() const { return m_scope; }

private:
    CAtlString m_title;
    int m_scope;
};

class CGalleryWebSiteCollection
{
public:
    typedef std::list<CGalleryWebSite*>::iterator iterator;

    static boost::shared_ptr<CGalleryWebSiteCollection> instance();
    ~CGalleryWebSiteCollection();

    // Reads the sites from the settings; the gallery's online code fills
    // this in, so for now the list stays as it is.
    void LoadSites() {}
    // Adds a site; the list owns it.
    void push_back(CGalleryWebSite* site) { m_sites.push_back(site); }
    // Takes the site out of the list, tells the observers it was removed,
    // then deletes it.
    void erase(CGalleryWebSite* site);
    iterator begin() { return m_sites.begin(); }
    iterator end() { return m_sites.end(); }

private:
    CGalleryWebSiteCollection() = default;

    std::list<CGalleryWebSite*> m_sites;
};
