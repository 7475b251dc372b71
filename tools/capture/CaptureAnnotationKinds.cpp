#include "CaptureAnnotationKinds.h"

#include "AnnotationFactory.h"
#include "CaptureAnnotationDocumentScanner.h"
#include "CaptureAnnotationFlash.h"

namespace capture {

bool RegisterCaptureAnnotationKinds()
{
    const bool movies = CAnnotationFactory::RegisterKind(ANNOTATION_FLASH, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new capture::CoAnnotationFlash(manager, ANNOTATION_FLASH);
    });
    const bool videos = CAnnotationFactory::RegisterKind(ANNOTATION_VIDEO, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new capture::CoAnnotationFlash(manager, ANNOTATION_VIDEO);
    });
    const bool cameras = CAnnotationFactory::RegisterKind(
        ANNOTATION_DOCUMENTSCANNER, [](ITempFileManager*) -> IAnnotation4Base* { return new CAnnotationDocumentScanner(); });
    return movies && videos && cameras;
}

} // namespace capture
