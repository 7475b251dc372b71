/*
 * Turns a stored object list into records by walking one stream forward. LoadAnnotationList reads
 * the header sections and the record count, then calls Load for each record; Load reads a class
 * id, has MakeRecord choose the class and lets the new record read the rest. A group record calls
 * LoadAnnotationList again for its children, so the two recurse and listDepth counts the open
 * levels. Nothing marks where a record starts, so each reader must consume exactly its own bytes
 * or the following ones are misread.
 */
#include "AnnotationListLoader.h"

#include "CAnnotationCacheableData.h"
#include "CAnnotationCollectionData.h"
#include "CAnnotationLineBasedData.h"
#include "CAnnotationTextData.h"
#include "CConversionFailure.h"
#include "CSerializer.h"
#include "FskMessages.h"
#include "Win32StorageFunctions.h"

#include <cwchar>

namespace {

// The lists being read, one inside the other.
unsigned listDepth = 0;

// Counts one level for as long as it lives, so listDepth is restored on every way out, exceptions
// included. A copy would count down twice, hence no copying. The counter is unsynchronised and
// shared by all streams: read lists on one thread at a time.
struct ListLevel
{
    ListLevel() { ++listDepth; }
    ~ListLevel() { --listDepth; }
    ListLevel(const ListLevel&) = delete;
    ListLevel& operator=(const ListLevel&) = delete;
};

// One row of the class table, stored as 16 bytes of id and 4 of size. The size leaves out the
// class id in front of the record.
struct ClassTableEntry
{
    GUID clsid;
    DWORD size;
};

// Answers null for an id that cannot be a list item, including the all-zero one. Rectangles and
// circles share a class that later tells them apart by the id passed here.
std::unique_ptr<CAnnotationBaseData> MakeRecord(const GUID& clsid)
{
    if (clsid == CLSID_AnnotationGroup)
        return std::make_unique<CAnnotationCollectionData>(clsid);
    if (clsid == CLSID_AnnotationDIB)
        return std::make_unique<CAnnotationImageData>(clsid);
    if (clsid == CLSID_AnnotationMetaFile)
        return std::make_unique<CAnnotationMetaFileData>(clsid);
    if (clsid == CLSID_AnnotationPen)
        return std::make_unique<CAnnotationPenData>(clsid);
    if (clsid == CLSID_AnnotationText)
        return std::make_unique<CAnnotationTextData>(clsid);
    if (clsid == CLSID_AnnotationRectangle || clsid == CLSID_AnnotationCircle)
        return std::make_unique<CAnnotationShapeData>(clsid);
    if (clsid == CLSID_AnnotationLine)
        return std::make_unique<CAnnotationLineData>(clsid);
    if (clsid == CLSID_AnnotationList)
        PrintFskMessage(L"AnnotationListLoader encountered CLSID_AnnotationList, unexpected CLSID\n");
    else if (clsid == CLSID_AnnotationAttributes)
        PrintFskMessage(
            L"AnnotationListLoader encountered CLSID_AnnotationAttributes, unexpected CLSID\n");
    else if (clsid == CLSID_FoliosetDataExchange)
        PrintFskMessage(L"AnnotationListLoader encountered CLSID_AnnotationFoliosetDataExchange, "
                     L"unexpected CLSID\n");
    else
        PrintFskMessage(L"AnnotationListLoader encountered an unknownCLSID\n");
    return nullptr;
}

} // namespace

// Sets out only on success; after a failure the caller's pointer is unchanged and the half-read
// record is destroyed.
HRESULT Load(IStream* stream, std::unique_ptr<CAnnotationBaseData>& out)
{
    GUID clsid;
    std::memset(&clsid, 0, sizeof(clsid));
    // A class id cut short stays all zero, which no kind has.
    if (ReadClassStm(stream, &clsid) != S_OK)
        std::memset(&clsid, 0, sizeof(clsid));
    std::unique_ptr<CAnnotationBaseData> record = MakeRecord(clsid);
    if (!record)
        return E_FAIL;
    const HRESULT hr = record->LoadAnnotation(stream);
    if (FAILED(hr))
        return hr;
    out = std::move(record);
    return S_OK;
}

HRESULT LoadAnnotationList(IStream* stream, CAnnotationArray& list)
{
    const ListLevel level;
    // The outermost list is level 1, so level 257 is the first one refused, before anything is
    // read from it.
    if (listDepth > kMaxGroupDepth) {
        PrintFskMessage(L"AnnotationListLoader: groups are nested too deeply\n");
        CConversionFailure::Note("groups are nested too deeply");
        return kGroupsNestedTooDeeply;
    }
    fsk::CIStreamSerializer serializer(stream);
    std::vector<ClassTableEntry> classTable;
    bool haveClassTable = false;
    const unsigned sections = serializer.GetWord();
    for (unsigned s = 0; s < sections; ++s) {
        const unsigned tag = serializer.GetWord();
        const unsigned length = serializer.GetWord();
        // Only tag 0 is understood; other sections are stepped over by their length. The table is
        // read by its own entry count instead, and a later table replaces an earlier one.
        if (tag != 0) {
            fsk::SkipBytes(stream, length);
            continue;
        }
        classTable.clear();
        haveClassTable = true;
        const unsigned entries = serializer.GetWord();
        for (unsigned i = 0; i < entries; ++i) {
            ClassTableEntry entry;
            std::memset(&entry, 0, sizeof(entry));
            serializer.GetBytes(reinterpret_cast<unsigned char*>(&entry.clsid), 16);
            entry.size = serializer.GetDWord();
            classTable.push_back(entry);
        }
    }
    const unsigned count = serializer.GetWord();
    list.clear();
    // Slots are added as records are read, so a count larger than the
    // stream allocates nothing.
    for (unsigned i = 0; i < count; ++i) {
        // Taken before Load reads the class id, because the way back below needs the record's very
        // first byte.
        const ULONGLONG start = fsk::StreamPosition(stream);
        std::unique_ptr<CAnnotationBaseData> record;
        const HRESULT hr = Load(stream, record);
        if (hr == S_OK) {
            list.push_back(std::move(record));
            continue;
        }
        if (hr == STG_E_MEDIUMFULL)
            return E_OUTOFMEMORY;
        // Passed on unchanged so that each enclosing group can recognise it and refuse too.
        if (hr == kGroupsNestedTooDeeply)
            return hr;
        // The table is indexed by the record's place in the list, not by class id. The record may
        // have been partly read, so the stream goes back to its start and jumps the id and the
        // data: start 100 and size 40 resume at 156. The empty slot keeps later records at their
        // own index.
        if (hr == REGDB_E_CLASSNOTREG && haveClassTable && i < classTable.size()) {
            LARGE_INTEGER back;
            back.QuadPart = static_cast<LONGLONG>(start);
            stream->Seek(back, STREAM_SEEK_SET, nullptr);
            fsk::SkipBytes(stream, ULONGLONG(classTable[i].size) + 16);
            list.emplace_back();
            continue;
        }
        return E_UNEXPECTED;
    }
    return S_OK;
}
