/*
 * Forwards the reads of dropped items to the static gallery-item helpers, so it holds no state and
 * returns their results and error codes as they are. Install has to run before such a read can
 * reach this class.
 */
#include "GalleryItemFlashDropReader.h"

#include "GalleryItemFileHelper.h"

void CGalleryItemFlashDropReader::Install()
{
    // The reader is static because its address is handed over and must stay valid after this
    // function returns; a second call passes the same object.
    static CGalleryItemFlashDropReader reader;
    SetFlashDropItemReader(&reader);
}

HRESULT CGalleryItemFlashDropReader::ExtractImage(const COrvelFilePath& item, COrvelFilePath& image,
                                                  ITempFileManager* manager)
{
    return CGalleryItemFileHelper::ExtractImageFromFile(item, image, manager);
}

boost::shared_ptr<SDImage> CGalleryItemFlashDropReader::PreviewImage(const COrvelFilePath& item)
{
    // With scaling off the helper does not use the factor, so 1.0f has no effect.
    return CGalleryItemFileHelper::GetPreviewImageFromGalleryItemFile(item, false, 1.0f);
}

HRESULT CGalleryItemFlashDropReader::ExtractInk(const COrvelFilePath& item, CAnnotationArray& objects)
{
    return CGalleryItemFileHelper::ExtractInkFromFile(item, objects);
}

HRESULT CGalleryItemFlashDropReader::ExtractText(const COrvelFilePath& item, CAtlString& text)
{
    return CGalleryItemFileHelper::ExtractTextFromFile(item, text);
}

HRESULT CGalleryItemFlashDropReader::ExtractFont(const COrvelFilePath& item, CAtlString& html)
{
    return CGalleryItemFileHelper::ExtractFontFromFile(item, html);
}

HRESULT CGalleryItemFlashDropReader::ExtractSWF(const COrvelFilePath& item, COrvelFilePath& movie,
                                                ITempFileManager* manager)
{
    return CGalleryItemFileHelper::ExtractSWFFromFile(item, movie, manager);
}

HRESULT CGalleryItemFlashDropReader::ExtractFLV(const COrvelFilePath& item, COrvelFilePath& video,
                                                ITempFileManager* manager)
{
    return CGalleryItemFileHelper::ExtractFLVFromFile(item, video, manager);
}
