/*
 * Creates a uniquely named folder and ties its removal to the object's life. A non-empty m_folder
 * marks ownership: it stays empty when Make fails and is emptied after a successful MoveTo, and in
 * both cases the destructor removes nothing.
 */
#include "CPrivateTempFolder.h"

#include "DirectoryManipulator.h"

#include <cstdio>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

CPrivateTempFolder::CPrivateTempFolder(const char* prefix)
{
    Make(COrvelDirectoryPath::GetTempDirectoryPath(), prefix);
}

CPrivateTempFolder::CPrivateTempFolder(const COrvelDirectoryPath& parent, const char* prefix)
{
    Make(parent, prefix);
}

void CPrivateTempFolder::Make(const COrvelDirectoryPath& parent, const char* prefix)
{
    const CAtlStringA base = parent.GetDirectoryPathStringA();
    std::string pattern(base.GetString());
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    pattern += prefix;
    // mkdtemp demands six trailing X characters and overwrites them in place, hence the writable,
    // null-terminated buffer below.
    pattern += "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()))
        m_folder = COrvelDirectoryPath(CAtlString(buffer.data()));
}

CPrivateTempFolder::~CPrivateTempFolder()
{
    if (IsValid() && !m_kept)
        CDirectoryManipulator::RemoveDirectoryAndContents(m_folder);
}

COrvelFilePath CPrivateTempFolder::CreateFilePath(const CAtlString& name) const
{
    return m_folder.CreateFilePath(name);
}

bool CPrivateTempFolder::MoveTo(const COrvelDirectoryPath& target)
{
    if (!IsValid())
        return false;
    const CAtlStringA from = m_folder.GetDirectoryPathStringA();
    std::string to(target.GetDirectoryPathStringA().GetString());
    // Trailing slashes go, but a lone "/" stays: "/out/lesson//" becomes "/out/lesson".
    while (to.size() > 1 && to.back() == '/')
        to.pop_back();
    if (std::rename(from.GetString(), to.c_str()) != 0)
        return false;
    // The mask can only be read by setting it, so it is put back at once. mkdtemp gives mode 0700;
    // a mask of 022 makes it 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(to.c_str(), 0777 & ~mask);
    m_folder.Empty();
    return true;
}
