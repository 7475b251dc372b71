#include "SaveStaging.h"

#include "DirectoryManipulator.h"
#include "WinBase.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// Less than this left, a write that failed is taken to have found the disk full.
const unsigned long long kLeastRoom = 64ULL << 10;

// The file's path below the folder, or empty for a file elsewhere.
CAtlString PathBelow(const COrvelFilePath& file, const COrvelDirectoryPath& folder)
{
    const CAtlString path = file.GetFilePathString();
    CAtlString root = folder.GetDirectoryPathString();
    if (root.IsEmpty())
        return CAtlString();
    if (root.Right(1) != L"/")
        root += L"/";
    if (path.GetLength() <= root.GetLength() || path.Left(root.GetLength()) != root)
        return CAtlString();
    return path.Mid(root.GetLength());
}

} // namespace

CSaveStaging::CSaveStaging(const COrvelDirectoryPath& workingFolder, const COrvelFilePath& target)
    : m_WorkingFolder(workingFolder)
{
    // Hidden beside the lesson; a file of the lesson's own name part keeps
    // one save's folder apart from another's.
    CAtlString leaf = L"." + target.GetFileName() + L".~fsksav-files";
    m_Folder = target.GetDirectoryPath();
    m_Folder.AddDirectoryToPath(leaf);
}

CSaveStaging::~CSaveStaging()
{
    if (m_bMade)
        CDirectoryManipulator::RemoveDirectoryAndContents(m_Folder);
}

COrvelDirectoryPath CSaveStaging::Folder()
{
    if (!m_bMade) {
        // A folder left by a killed save goes first: it is this save's now.
        if (m_Folder.DirectoryExists())
            CDirectoryManipulator::RemoveDirectoryAndContents(m_Folder);
        m_bMade = ::mkdir(m_Folder.GetDirectoryPathStringA().GetString(), 0700) == 0;
        if (!m_bMade)
            return COrvelDirectoryPath();
    }
    return m_Folder;
}

COrvelFilePath CSaveStaging::StagedPathOf(const COrvelFilePath& workingFile)
{
    const CAtlString below = PathBelow(workingFile, m_WorkingFolder);
    if (below.IsEmpty() || Folder().IsEmptyPath())
        return COrvelFilePath();
    const COrvelFilePath staged(m_Folder.GetDirectoryPathString() + L"/" + below);
    CDirectoryManipulator::CreateDirectory(staged.GetDirectoryPath());
    return staged;
}

COrvelFilePath CSaveStaging::Replace(const COrvelFilePath& workingFile) const
{
    if (!m_bMade)
        return workingFile;
    const CAtlString below = PathBelow(workingFile, m_WorkingFolder);
    if (below.IsEmpty())
        return workingFile;
    const COrvelFilePath staged(m_Folder.GetDirectoryPathString() + L"/" + below);
    return staged.FileExists() ? staged : workingFile;
}

bool CSaveStaging::Holds(const COrvelFilePath& file) const
{
    return m_bMade && !PathBelow(file, m_Folder).IsEmpty();
}

bool CSaveStaging::FoundNoRoom(HRESULT result, const COrvelDirectoryPath& folder)
{
    if (IsNoRoomResult(result))
        return true;
    return result != STG_E_WRITEFAULT && HasNoRoom(folder);
}

bool CSaveStaging::HasNoRoom(const COrvelDirectoryPath& folder)
{
    struct statvfs disk;
    if (::statvfs(folder.GetDirectoryPathStringA().GetString(), &disk) != 0)
        return false;
    return static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < kLeastRoom;
}
