// Reads dropped gallery items for Flash objects, through the gallery-item
// helpers of this library. Installed once at start-up.
#pragma once

#include "IFlashDropItemReader.h"

class CGalleryItemFlashDropReader : public IFlashDropItemReader
{
public:
    // Makes the process's reader the Flash objects use.
    static void Install();

    HRESULT ExtractImage(const COrvelFilePath& item, COrvelFilePath& image, ITempFileManager* manager) override;
    boost::shared_ptr<SDImage> PreviewImage(const COrvelFilePath& item) override;
    HRESULT ExtractInk(const COrvelFilePath& item, CAnnotationArray& objects) override;
    HRESULT ExtractText(const COrvelFilePath& item, CAtlString& text) override;
    HRESULT ExtractFont(const COrvelFilePath& item, CAtlString& html) override;
    HRESULT ExtractSWF(const COrvelFilePath& item, COrvelFilePath& movie, ITempFileManager* manager) override;
    HRESULT ExtractFLV(const COrvelFilePath& item, COrvelFilePath& video, ITempFileManager* manager) override;
};
