/*
 * Gathers save errors in one function-local list that the static methods share: beginFileSave
 * empties it, noteErrorOccurred appends in order of occurrence, and endFileSave hands the records
 * over and leaves it empty.
 */
#include "GlobalFileSaveErrorInfo.h"

namespace {

std::vector<CGlobalFileSaveErrorInfo::Entry>& Errors()
{
    static std::vector<CGlobalFileSaveErrorInfo::Entry> errors;
    return errors;
}

}  // namespace

void CGlobalFileSaveErrorInfo::noteErrorOccurred(const char* file, int line, long result, CAtlString text)
{
    Entry entry;
    entry.file = file != nullptr ? file : "";
    entry.line = line;
    entry.result = result;
    entry.text = text;
    Errors().push_back(entry);
}

std::vector<CGlobalFileSaveErrorInfo::Entry> CGlobalFileSaveErrorInfo::GetErrors()
{
    return Errors();
}

void CGlobalFileSaveErrorInfo::Clear()
{
    Errors().clear();
}

void CGlobalFileSaveErrorInfo::beginFileSave()
{
    Errors().clear();
}

bool CGlobalFileSaveErrorInfo::endFileSave(std::vector<Entry>& out)
{
    out.clear();
    if (Errors().empty())
        return false;
    // Since out was emptied first, the swap leaves the shared list empty.
    out.swap(Errors());
    Errors().clear();
    return true;
}
