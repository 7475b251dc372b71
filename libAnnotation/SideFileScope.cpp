#include "SideFileScope.h"

#include "orvelfileutils.h"

namespace {

thread_local CSideFileScope* t_scope = nullptr;

} // namespace

CSideFileScope::CSideFileScope() : m_outer(t_scope)
{
    t_scope = this;
}

CSideFileScope::~CSideFileScope()
{
    t_scope = m_outer;
}

bool CSideFileScope::FileExists(const COrvelFilePath& file)
{
    if (t_scope != nullptr && !file.IsEmptyPath()) {
        const COrvelDirectoryPath folder = file.GetDirectoryPath();
        const std::wstring key(folder.GetDirectoryPathString().GetString());
        auto known = t_scope->m_folders.find(key);
        if (known == t_scope->m_folders.end())
            known = t_scope->m_folders.emplace(key, folder.DirectoryExists()).first;
        if (!known->second)
            return false;
    }
    return file.FileExists();
}
