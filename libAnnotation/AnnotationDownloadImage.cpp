/*
 * Starts the download placeholder at zero progress and answers its object type.
 */
#include "AnnotationDownloadImage.h"

CoAnnotationDownloadImage::CoAnnotationDownloadImage(ITempFileManager* manager)
    : CAnnotationBase(manager), m_progress(0)
{
}

ANNOTATION_TYPE CoAnnotationDownloadImage::GetAnnotationType()
{
    return ANNOTATION_DOWNLOADIMAGE;
}
