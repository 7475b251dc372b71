// Whole-archive ZIP operations of the suite: single entries to files or
// memory, whole archives into folders, the first sound of a gallery item,
// replacing an entry, and zipping files and folder trees. Every failure is a
// false result.
#pragma once

#include "AtlString.h"
#include "WinTypes.h"
#include "ZipArchive.h"
#include "orvelfileutils.h"

#include <vector>

// One entry that could not be extracted, and why.
struct CZipEntryFailure {
    CAtlString name;   // the stored name
    int code;          // the kit's error code (CZipException)
    CAtlString reason; // the kit's description
    int system = 0;    // the errno of a write the folder refused, else 0
};
typedef std::vector<CZipEntryFailure> CZipEntryFailures;

class CZipHelper {
public:
    // The first entry whose name equals entryName ignoring case (with
    // fileNameOnly: only the part after the stored name's last '/' or '\'),
    // written to target; true when target exists afterwards.
    static bool GetSingleFileFromZip(const COrvelFilePath& zip, const CAtlString& entryName,
                                     const COrvelFilePath& target, bool fileNameOnly);
    // Copies at most size bytes of the entry into buffer; true when at least
    // one byte was copied. The rest of the buffer is left alone.
    static bool GetSingleFileFromZipToBuffer(const COrvelFilePath& zip, const CAtlString& entryName,
                                             BYTE* buffer, DWORD size);
    // The whole entry in a block the caller releases with free(); false (with
    // a null block and size 0) when the entry is missing or cannot be read.
    static bool UnzipToMemory(const COrvelFilePath& zip, const CAtlString& entryName, BYTE*& data,
                              DWORD& size);
    // Every entry with its stored folders under folder; entries that cannot be
    // written safely or whose data is damaged are skipped and, when failures
    // is given, listed there. False when the archive cannot be read, or when
    // the archive would write more than ceiling bytes: then what this call
    // wrote is removed again.
    static bool UnzipToFolder(const COrvelFilePath& zip, const COrvelDirectoryPath& folder,
                              CZipEntryFailures* failures = nullptr,
                              unsigned long long ceiling = CZipArchive::kDefaultExtractionLimit);
    // The first file below "sounds/" written to target.
    static bool GetFirstSoundFileFromZip(const COrvelFilePath& zip, const COrvelFilePath& target);
    // Puts source into the archive under entryName (exact case), in place of
    // an entry of that name; on failure the archive stays as it was.
    static bool ReplaceFileInArchive(const COrvelFilePath& zip, const CAtlString& entryName,
                                     const COrvelFilePath& source);
    // Adds the tree's files (not names starting with '.') to an archive the
    // caller holds open, named relative to the root path the caller set.
    static bool AddFolderToZip(CZipArchive& archive, const COrvelDirectoryPath& folder);
    // A new zip of the folder's tree; an existing zip is replaced.
    static bool ZipFolderToFile(const COrvelDirectoryPath& folder, const COrvelFilePath& zip);
    // Adds the file under its bare name to an existing zip, replacing an
    // entry of that name; false when the zip does not exist.
    static bool AddFiletoZip(const COrvelFilePath& file, const COrvelFilePath& zip);
    // A new zip holding only the file; an existing zip is replaced.
    static bool ZipFileToFile(const COrvelFilePath& file, const COrvelFilePath& zip);

    // Most bytes UnzipToMemory hands out for one entry.
    static const DWORD kMaxMemoryEntry = 1u << 30;
};
