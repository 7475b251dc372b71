// While one lives on a thread (a page being read), the look of each object
// for the custom-properties file of its own costs no system call where the
// file is not there, as it is not for most objects: the folder of such
// files is listed once for the scope, and only a name in its listing is
// asked after. A page's reading writes no such files; outside a scope every
// look asks for the file itself.
#pragma once

#include <map>
#include <set>
#include <string>

class COrvelFilePath;

class CSideFileScope
{
public:
    CSideFileScope();
    ~CSideFileScope();
    CSideFileScope(const CSideFileScope&) = delete;
    CSideFileScope& operator=(const CSideFileScope&) = delete;

    // Whether the file exists; false at once when the scope's listing of
    // its folder does not name it.
    static bool FileExists(const COrvelFilePath& file);

private:
    struct Listing
    {
        bool complete = false;
        std::set<std::string> names;
    };

    const Listing& ListingOf(const std::string& folder);

    CSideFileScope* m_outer;
    std::map<std::string, Listing> m_folders;
};
