// A file stamp: a file's modification time in whole seconds since 1970,
// kept by manifests for the file they were read from and by the thumbnail
// cache for when an entry was made, so that changed files are noticed.
#pragma once

#include <cstdint>

#include "WinTypes.h"

class CGallerySerializationStream;

class CGalleryFileStamp
{
public:
    // A new stamp holding the current time. E_POINTER for a null address,
    // E_INVALIDARG when *out is already set; on failure *out stays null.
    static HRESULT CreateInstance(CGalleryFileStamp** out);
    // Frees the stamp (unless it lies in a loaded image) and clears *stamp.
    static void DeleteInstance(CGalleryFileStamp** stamp);

    HRESULT Initialize();
    void Finalize();
    // A new stamp of the same time.
    HRESULT Clone(CGalleryFileStamp** out) const;
    // 1, 0 or -1 as this time is later than, equal to or earlier than the
    // other's; -1 for no other.
    int Compare(const CGalleryFileStamp* other) const;
    // Adds the seconds, truncated toward zero.
    void Increment(double seconds);
    // The file's modification time; E_FAIL (time unchanged) when the file
    // cannot be examined.
    HRESULT GetStampFromFile(const wchar_t* path);
    // Sets the file's access and modification times to this time.
    HRESULT SetStampOfFile(const wchar_t* path) const;
    // Whether the stamp holds its time.
    bool PerformSanityChecks(bool deep) const;

    // The record of a cache image: the offset of the 4-byte time written
    // right after it. A failure of the stream is answered.
    HRESULT Serialize(CGallerySerializationStream* stream) const;
    // A stamp read back from an image holds no time until its owner gives
    // it one.
    HRESULT Fixup();

    int32_t GetValue() const { return m_pValue ? *m_pValue : 0; }

private:
    CGalleryFileStamp() = default;
    ~CGalleryFileStamp() = default;
    CGalleryFileStamp(const CGalleryFileStamp&) = delete;
    CGalleryFileStamp& operator=(const CGalleryFileStamp&) = delete;

    int32_t* m_pValue = nullptr;
};
