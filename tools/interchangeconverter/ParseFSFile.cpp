#include "ParseFSFile.h"

#include "CFSDocumentParent.h"
#include "CMockPlatformSpecificServicesForLibraries.h"
#include "DirectoryManipulator.h"
#include "IAnnotationResource.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace {

// Far more than concurrent runs could take; the bound only keeps a folder
// that refuses every name from looping for ever.
const int kMaxWorkFolderNumber = 100000;

std::string WithSlash(const COrvelDirectoryPath& folder)
{
    std::string path(folder.GetDirectoryPathStringA().GetString());
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

} // namespace

COrvelDirectoryPath ParseFSFile::ClaimWorkFolder(const COrvelDirectoryPath& parent)
{
    if (parent.IsEmptyPath())
        return COrvelDirectoryPath();
    const std::string base = WithSlash(parent) + "InterchangeconverterTemp";
    for (int number = 0; number <= kMaxWorkFolderNumber; ++number) {
        const std::string name = number == 0 ? base : base + std::to_string(number);
        if (::mkdir(name.c_str(), 0700) == 0)
            return COrvelDirectoryPath(CAtlString(name.c_str()));
        if (errno != EEXIST)
            break;
    }
    return COrvelDirectoryPath();
}

ParseFSFile::ParseFSFile() : m_documentParent(new CFSDocumentParent())
{
    m_workFolder = ClaimWorkFolder(COrvelDirectoryPath::GetTempDirectoryPath());
    if (!m_workFolder.IsEmptyPath()) {
        const COrvelDirectoryPath package(CAtlString((WithSlash(m_workFolder) + "tozip").c_str()));
        if (CDirectoryManipulator::CreateDirectory(package))
            m_packageFolder = package;
    }
    // Objects that fetch icons or images while they are exported find an
    // answer without a window system.
    pAnnotationResource_G.reset(new CMockPlatformSpecificServicesForLibraries());
}

ParseFSFile::~ParseFSFile()
{
    pAnnotationResource_G.reset();
    if (!m_workFolder.IsEmptyPath())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_workFolder);
    delete m_documentParent;
}

HRESULT ParseFSFile::Process(const CAtlString&, const CAtlString&)
{
    return E_NOTIMPL;
}
