#include "FoliosetZipArchiveOEMCPHelper.h"

#include "NormalizeUnicodeString.h"
#include "PackageNamespaces.h"
#include "ziphelper.h"

#include "bytebuffer.h"
#include "globals.h"
#include "stringbuffer.h"
#include "xmllists.h"
#include "xmlschema.h"
#include "xpathvariables.h"

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int s_SystemDefaultOEMCP = 0;
int s_ApplicationDefaultOEMCP = 0;

// The parsed manifest of the zip, or null. The parser loads no DTD and no
// outside entity.
Tallix::XmlDocumentPtr XmlDocFromImsManifestInZip(const COrvelFilePath& zip)
{
    Tallix::Globals globals;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!CZipHelper::UnzipToMemory(zip, _T("imsmanifest.xml"), data, size) || !data || size == 0) {
        std::free(data);
        return Tallix::XmlDocumentPtr();
    }
    Tallix::XmlDocumentPtr doc;
    try {
        Tallix::ByteBuffer bytes(data, 0, static_cast<int>(size));
        doc = Tallix::XmlSchema::NewDoc(bytes);
    } catch (...) {
        doc.reset();
    }
    std::free(data);
    if (doc && !doc->Document)
        doc.reset();
    return doc;
}

std::vector<CAtlString> ManifestFileNames(const COrvelFilePath& zip)
{
    std::vector<CAtlString> names;
    Tallix::Globals globals;
    Tallix::XmlDocumentPtr doc = XmlDocFromImsManifestInZip(zip);
    if (!doc)
        return names;
    Tallix::StringBuffer uri(PackageNamespaces::kImsContentPackaging);
    Tallix::XPathVariables table(Tallix::U16(u"imscp"), static_cast<const unsigned short*>(uri));
    xercesc::DOMElement* resources =
        Tallix::XmlSchema::FindElement(doc, Tallix::U16(u"/imscp:manifest/imscp:resources"), table);
    if (!resources)
        return names;
    Tallix::XmlElementList list =
        Tallix::XmlSchema::GetElementsByTagName(resources, Tallix::U16(u"imscp:resource"), table);
    for (int r = 0; r < list.Count; ++r) {
        Tallix::XmlElementList files =
            Tallix::XmlSchema::GetElementsByTagName(list[r], Tallix::U16(u"imscp:file"), table);
        for (int f = 0; f < files.Count; ++f) {
            const unsigned short* href =
                Tallix::XmlSchema::GetAttribute(files[f], Tallix::U16(u"href"), nullptr, Tallix::U16(u""));
            names.push_back(NormalizeUnicodeString(CAtlString(Tallix::StringBuffer(href ? href : Tallix::U16(u"")))));
        }
    }
    return names;
}

} // namespace

CFoliosetZipArchiveOEMCPHelper::CFoliosetZipArchiveOEMCPHelper(const COrvelFilePath& zip)
    : m_pLookupProc(nullptr), m_pLookupContext(nullptr), m_pNames(nullptr), m_nNames(0), m_Zip(zip)
{
    m_pLookupProc = &CFoliosetZipArchiveOEMCPHelper::LookupProc;
    m_pLookupContext = this;
    ZipPlatform::SetOEMCPLookupProc(m_pLookupProc, m_pLookupContext);
}

void CFoliosetZipArchiveOEMCPHelper::ReadNames()
{
    if (m_bNamesRead)
        return;
    m_bNamesRead = true;
    // The lookup before this object reads the manifest's entry names, so a
    // name of the manifest's own zip never asks this object again.
    ZipPlatform::SetOEMCPLookupProc(m_pLookupProc, m_pLookupContext);
    std::vector<CAtlString> names;
    try {
        names = ManifestFileNames(m_Zip);
    } catch (...) {
        names.clear();
    }
    ZipPlatform::SetOEMCPLookupProc(m_pLookupProc, m_pLookupContext);
    if (names.empty())
        return;
    m_pNames = new wchar_t*[names.size()];
    for (const CAtlString& name : names) {
        std::wstring wide(static_cast<const wchar_t*>(name));
        wchar_t* copy = new wchar_t[wide.size() + 1];
        std::wmemcpy(copy, wide.c_str(), wide.size() + 1);
        m_pNames[m_nNames++] = copy;
    }
}

int CFoliosetZipArchiveOEMCPHelper::GetNameCount()
{
    ReadNames();
    return m_nNames;
}

const wchar_t* CFoliosetZipArchiveOEMCPHelper::GetName(int index)
{
    ReadNames();
    return m_pNames[index];
}

CFoliosetZipArchiveOEMCPHelper::~CFoliosetZipArchiveOEMCPHelper()
{
    ZipPlatform::SetOEMCPLookupProc(m_pLookupProc, m_pLookupContext);
    for (int i = 0; i < m_nNames; ++i)
        delete[] m_pNames[i];
    delete[] m_pNames;
}

void CFoliosetZipArchiveOEMCPHelper::LookupProc(void* context, const char* bytes, int count, UINT& codePage)
{
    auto* self = static_cast<CFoliosetZipArchiveOEMCPHelper*>(context);
    if (self)
        self->ReadNames();
    codePage = ZipPlatform::SuggestOEMCP(bytes, count, self ? self->m_pNames : nullptr, self ? self->m_nNames : 0,
                                         static_cast<UINT>(s_SystemDefaultOEMCP > 0 ? s_SystemDefaultOEMCP : 0),
                                         static_cast<UINT>(s_ApplicationDefaultOEMCP > 0 ? s_ApplicationDefaultOEMCP : 0));
}

void CFoliosetZipArchiveOEMCPHelper::SetApplicationDefaultOEMCP(int codePage)
{
    s_SystemDefaultOEMCP = static_cast<int>(ZipPlatform::GetPlatformOEMCP());
    s_ApplicationDefaultOEMCP = codePage;
}
