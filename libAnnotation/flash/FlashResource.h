// CFlashResource: the list of files a Flash movie keeps beside it (its
// pictures, sounds and dropped files), as three parallel lists of equal
// length: the movie's id for each file, the file's absolute path and its
// type text.
#pragma once

#include <vector>

#include "AtlString.h"
#include "orvelfileutils.h"

class IORVELXMLWriter;
class TiXmlElement;

class CFlashResource
{
public:
    CFlashResource() {}
    virtual ~CFlashResource() {}

    // Appends one entry; the lists stay of equal length.
    void Add(const CAtlString& id, const COrvelFilePath& path, const CAtlString& type);
    void Clear();
    size_t Count() const { return m_ids.size(); }
    bool IsEmpty() const { return m_ids.empty(); }

    const CAtlString& IdAt(size_t index) const { return m_ids[index]; }
    const COrvelFilePath& PathAt(size_t index) const { return m_paths[index]; }
    const CAtlString& TypeAt(size_t index) const { return m_types[index]; }

    // Whether some entry names this file (paths compared as texts).
    bool ListsFile(const COrvelFilePath& path) const;

    // Reads the "resource" elements among first and its following siblings
    // (names in any case); a repeated id replaces the earlier entry. Paths
    // are the references joined to folder. A reference that is absolute or
    // climbs out of the folder ("..") is skipped, so a page file cannot name
    // files elsewhere.
    void FromXML(TiXmlElement* first, const COrvelDirectoryPath& folder);
    // One "resource" element per entry; its reference is the folder name,
    // "/" and the entry's file name.
    HRESULT ToXML(IORVELXMLWriter* writer, const CAtlString& folderName) const;

    // Whether a stored reference stays inside the folder it is read against.
    static bool IsContainedReference(const CAtlString& reference);

private:
    std::vector<CAtlString> m_ids;
    std::vector<COrvelFilePath> m_paths;
    std::vector<CAtlString> m_types;
};
