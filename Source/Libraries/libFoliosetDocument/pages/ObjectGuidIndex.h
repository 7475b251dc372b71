// Which pages of a document hold an object of a GUID, filled by the pages'
// GUID maps as objects enter and leave them: a copy of an object on
// another page is found without asking every page. Entries go by a hash of
// the GUID, so the pages it names are candidates the caller checks.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "AtlString.h"

class INotePageModel;

class CObjectGuidIndex
{
public:
    void Add(const CAtlString& guid, INotePageModel* page);
    void Remove(const CAtlString& guid, INotePageModel* page);
    // The pages that may hold an object of that GUID, each once.
    void CandidatesFor(const CAtlString& guid, std::vector<INotePageModel*>& pages) const;

private:
    struct Holding {
        INotePageModel* page;
        unsigned count;
    };

    static size_t HashOf(const CAtlString& guid);

    std::unordered_map<size_t, std::vector<Holding>> m_Holdings;
};
