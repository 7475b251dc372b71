// What a preview of a folder loads in place of its manifest: the lists the
// manifest reader gives, filled by the preview's caller.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "AtlString.h"

struct _PREVIEW_GENERATION_INFO {
    _PREVIEW_GENERATION_INFO() : m_nReserved(0) {}

    int32_t m_nReserved;
    // Page file names; an empty list is filled with the folder's page files.
    CAtlArray<CAtlString> m_Pages;
    CAtlArray<CAtlString> m_AttachmentRefs;
    CAtlArray<CAtlString> m_AttachmentDescriptions;
    CAtlArray<CAtlString> m_GroupTitles;
    CAtlArray<boost::shared_ptr<CAtlArray<CAtlString>>> m_GroupPages;
    // One per group, then one for the whole document.
    CAtlArray<CAtlString> m_GroupThemes;
    CAtlMap<CAtlString, CAtlString> m_PageThemes;
};
