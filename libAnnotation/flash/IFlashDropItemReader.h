// What a Flash object needs to read of a gallery item dropped on its movie:
// its picture, ink, text, font text, movie or video. Gallery items are the
// document library's business, which registers the reader at start-up;
// without one, drops on movies cannot be described.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AtlString.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class ITempFileManager;
class SDImage;

class IFlashDropItemReader
{
public:
    virtual ~IFlashDropItemReader() {}
    virtual HRESULT ExtractImage(const COrvelFilePath& item, COrvelFilePath& image, ITempFileManager* manager) = 0;
    // The item's preview picture; empty when it has none.
    virtual boost::shared_ptr<SDImage> PreviewImage(const COrvelFilePath& item) = 0;
    virtual HRESULT ExtractInk(const COrvelFilePath& item, CAnnotationArray& objects) = 0;
    virtual HRESULT ExtractText(const COrvelFilePath& item, CAtlString& text) = 0;
    virtual HRESULT ExtractFont(const COrvelFilePath& item, CAtlString& html) = 0;
    virtual HRESULT ExtractSWF(const COrvelFilePath& item, COrvelFilePath& movie, ITempFileManager* manager) = 0;
    virtual HRESULT ExtractFLV(const COrvelFilePath& item, COrvelFilePath& video, ITempFileManager* manager) = 0;
};

// The process's reader (not owned; null withdraws it).
void SetFlashDropItemReader(IFlashDropItemReader* reader);
IFlashDropItemReader* GetFlashDropItemReader();
