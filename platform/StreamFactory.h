// Makes the COM-style streams of the platform layer: a growing memory
// buffer, a read-only and a writable file stream, and a stream whose file
// is stored zlib-compressed, for writing or for reading. Each pointer handed out holds the only reference.
#pragma once

#include "IStream.h"

class COrvelFilePath;

class CStreamFactory
{
public:
    static void CreateWritableBufferStream(IStreamOnBuffer** out);

    static CComPtr<IStream> CreateReadableStreamOnFile(const COrvelFilePath& path);
    static CComPtr<IStream> CreateReadableStreamOnFile(const COrvelFilePath& path,
                                                       LARGE_INTEGER offset);

    static CComPtr<IStream> CreateWritableFileStream(const COrvelFilePath& path);
    static CComPtr<IStream> CreateWritableFileStream(const COrvelFilePath& path,
                                                     LARGE_INTEGER offset);

    // Empty when no file exists at the path or it cannot be read.
    static CComPtr<ICompressedStream> CreateReadableCompressedStreamOnFile(
        const COrvelFilePath& path);
    // The same without the existence test, reading from offset on.
    static CComPtr<ICompressedStream> CreateReadableCompressedStreamOnFile(
        const COrvelFilePath& path, LARGE_INTEGER offset);

    static CComPtr<IStream> CreateWritableCompressedFileStream(const COrvelFilePath& path);
    static CComPtr<IStream> CreateWritableCompressedFileStream(const COrvelFilePath& path,
                                                               LARGE_INTEGER offset);
};
