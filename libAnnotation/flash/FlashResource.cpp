/*
 * Keeps a movie's resource list in three parallel vectors and converts it to and from XML. An
 * index stands for the same entry in each vector, so additions, replacements and clearing touch
 * all three together. Reading checks each reference before joining it to the folder, while writing
 * rebuilds references from a folder name and the bare file name.
 */
#include "FlashResource.h"

#include <strings.h>

#include <string>

#include <tinyxml.h>

#include "createorvelxmlwriter.h"
#include "utf8utils.h"
#include "xmlgetfromnode.h"

void CFlashResource::Add(const CAtlString& id, const COrvelFilePath& path, const CAtlString& type)
{
    m_ids.push_back(id);
    m_paths.push_back(path);
    m_types.push_back(type);
}

void CFlashResource::Clear()
{
    m_ids.clear();
    m_paths.clear();
    m_types.clear();
}

bool CFlashResource::ListsFile(const COrvelFilePath& path) const
{
    // The paths are not normalised first, so two spellings of one file count as different.
    for (const COrvelFilePath& listed : m_paths)
        if (listed.GetFilePathString() == path.GetFilePathString())
            return true;
    return false;
}

bool CFlashResource::IsContainedReference(const CAtlString& reference)
{
    const std::wstring text(reference.GetString(), size_t(reference.GetLength()));
    if (text.empty() || text[0] == L'/' || text.find(L'\\') != std::wstring::npos)
        return false;
    // A colon before the first slash names a drive or a scheme ("C:", "file:");
    // further on it is part of a file name the folder holds.
    if (text.substr(0, text.find(L'/')).find(L':') != std::wstring::npos)
        return false;
    // Walks the parts between slashes and refuses only a part that is exactly "..": "a/../b" fails
    // at its second part, while "a..b/c" passes.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'/', start);
        if (end == std::wstring::npos)
            end = text.size();
        if (text.compare(start, end - start, L"..") == 0)
            return false;
        // After the last part, start becomes size + 1, which ends the loop; a trailing slash just
        // gives one empty part.
        start = end + 1;
    }
    return true;
}

void CFlashResource::FromXML(TiXmlElement* first, const COrvelDirectoryPath& folder)
{
    // The old entries go first, so a null first element leaves the list empty.
    Clear();
    for (TiXmlElement* element = first; element != nullptr; element = element->NextSiblingElement()) {
        if (element->ValueStr().size() != 8 || strcasecmp(element->Value(), "resource") != 0)
            continue;
        CAtlString id, type, reference;
        CXMLElementReader::GetTextAttributeFromNodeW(element, "id", id);
        CXMLElementReader::GetTextAttributeFromNodeW(element, "type", type);
        CXMLElementReader::GetTextAttributeFromNodeW(element, "xlink:href", reference);
        if (!IsContainedReference(reference))
            continue;
        const COrvelFilePath path = folder.CreateFilePath(reference);
        bool replaced = false;
        // A repeated id keeps its first position but takes the later type and path: ids a, b, a
        // give two entries, a with the third element's data, then b.
        for (size_t i = 0; i < m_ids.size(); ++i) {
            if (m_ids[i] == id) {
                m_types[i] = type;
                m_paths[i] = path;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            Add(id, path, type);
    }
}

HRESULT CFlashResource::ToXML(IORVELXMLWriter* writer, const CAtlString& folderName) const
{
    if (writer == nullptr)
        return E_INVALIDARG;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        writer->startElement("resource");
        writer->WriteTextAttribute("id", MakeUTF8StringFromUnicodeString(m_ids[i]).GetString());
        writer->WriteTextAttribute("type", MakeUTF8StringFromUnicodeString(m_types[i]).GetString());
        CAtlString reference(folderName);
        reference += L"/";
        // Only the file name survives from the stored path: "/work/res/a.png" with folder name
        // "res" becomes "res/a.png". To get the same path back, FromXML must be given the parent
        // folder, here "/work".
        reference += m_paths[i].GetFileName();
        writer->WriteTextAttribute("xlink:href", MakeUTF8StringFromUnicodeString(reference).GetString());
        writer->endElement("resource");
    }
    return S_OK;
}
