#include "SideFileScope.h"

#include "orvelfileutils.h"

#include <cerrno>

#include <dirent.h>

namespace {

thread_local CSideFileScope* t_scope = nullptr;

// A folder of more files than this is not listed: its files are asked
// after one by one, as without a scope.
const size_t kMostListed = 4096;

} // namespace

CSideFileScope::CSideFileScope() : m_outer(t_scope)
{
    t_scope = this;
}

CSideFileScope::~CSideFileScope()
{
    t_scope = m_outer;
}

const CSideFileScope::Listing& CSideFileScope::ListingOf(const std::string& folder)
{
    auto known = m_folders.find(folder);
    if (known != m_folders.end())
        return known->second;
    Listing& listing = m_folders[folder];
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        // A missing folder holds nothing; one that cannot be read is asked
        // after file by file.
        listing.complete = errno == ENOENT || errno == ENOTDIR;
        return listing;
    }
    listing.complete = true;
    while (const dirent* entry = ::readdir(directory)) {
        if (listing.names.size() == kMostListed) {
            listing.complete = false;
            listing.names.clear();
            break;
        }
        listing.names.insert(entry->d_name);
    }
    ::closedir(directory);
    return listing;
}

bool CSideFileScope::FileExists(const COrvelFilePath& file)
{
    if (t_scope != nullptr && !file.IsEmptyPath()) {
        const std::string path = file.GetFilePathStringA_UTF8().GetString();
        const size_t slash = path.rfind('/');
        if (slash != std::string::npos) {
            const Listing& listing = t_scope->ListingOf(path.substr(0, slash));
            if (listing.complete && listing.names.count(path.substr(slash + 1)) == 0)
                return false;
        }
    }
    return file.FileExists();
}
