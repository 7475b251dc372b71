// While one lives on a thread (a page being read), the look of each object
// for the custom-properties file of its own costs no system call where the
// folder of such files is missing, as it is in most lessons: whether a
// folder exists is asked once for the scope. A page's reading makes no such
// folders; outside a scope every look asks for the file itself.
#pragma once

#include <map>
#include <string>

class COrvelFilePath;

class CSideFileScope
{
public:
    CSideFileScope();
    ~CSideFileScope();
    CSideFileScope(const CSideFileScope&) = delete;
    CSideFileScope& operator=(const CSideFileScope&) = delete;

    // Whether the file exists; false at once when its folder is known to be
    // missing in the scope.
    static bool FileExists(const COrvelFilePath& file);

private:
    CSideFileScope* m_outer;
    std::map<std::wstring, bool> m_folders;
};
