// Takes an old XML lesson from disk towards a current lesson document: old
// lessons stored as UTF-16 are first rewritten as UTF-8, which is what the
// streaming reader reads.
#pragma once

#include "WinTypes.h"
#include "orvelfileutils.h"

// The kind of old file handed to the lesson conversion.
enum eLegacyFileType {
    eLegacyLesson = 0,      // ".qvk", ".fsk"
    eLegacyGalleryItem = 2, // ".qvi"
    eLegacyTemplate = 3,    // ".qvt"
};

class CVersion95Utility
{
public:
    // Whether the file starts with a UTF-16 byte-order mark (either order).
    static bool IsUTF16File(const COrvelFilePath& file);
    static bool IsUTF16LE(const unsigned char* bytes);
    static bool IsUTF16BE(const unsigned char* bytes);
    // Swaps the bytes of every pair; false, touching nothing, for an odd length.
    static bool UTF16ByteSwap(unsigned char* bytes, unsigned long length);
    // Writes the UTF-8 form of a UTF-16 XML file, without a byte-order mark;
    // the encoding its XML declaration names becomes "UTF-8".
    static void ConvertUnicodeXMLFileToUTF8(const COrvelFilePath& source, COrvelFilePath& target);

    // An old UTF-8 lesson as an unpacked document in the folder. A folder
    // holding other files than an earlier converted document is refused
    // (0x80070091); on failure the folder is left as it was.
    static HRESULT Fill9XFolder(const COrvelFilePath& source, const COrvelDirectoryPath& folder,
                                eLegacyFileType kind);
    // The same packed into the destination file, through a working folder
    // of this run's own.
    static HRESULT Load9XQVKFile(const COrvelFilePath& source, const COrvelFilePath& destination,
                                 eLegacyFileType kind);
};
