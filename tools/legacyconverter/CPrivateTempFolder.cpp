/*
 * Creates a uniquely named folder under the temp directory and deletes it with its contents when
 * the object is destroyed.
 */
#include "CPrivateTempFolder.h"

#include "DirectoryManipulator.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <stdlib.h>

CPrivateTempFolder::CPrivateTempFolder(const char* prefix)
{
    const CAtlStringA base = COrvelDirectoryPath::GetTempDirectoryPath().GetDirectoryPathStringA();
    std::string pattern(base.GetString());
    if (pattern.empty() || pattern.back() != '/')
        pattern += '/';
    pattern += prefix;
    pattern += "-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable, terminated
    // buffer. If it fails, m_folder keeps its default value.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()))
        m_folder = COrvelDirectoryPath(CAtlString(buffer.data()));
}

CPrivateTempFolder::~CPrivateTempFolder()
{
    if (IsValid())
        CDirectoryManipulator::RemoveDirectoryAndContents(m_folder);
}

COrvelFilePath CPrivateTempFolder::CreateFilePath(const CAtlString& name) const
{
    return m_folder.CreateFilePath(name);
}
