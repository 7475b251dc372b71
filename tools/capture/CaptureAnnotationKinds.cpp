#include "CaptureAnnotationKinds.h"

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "CaptureAnnotationFancyPen.h"
#include "CaptureAnnotationShape.h"

namespace capture {

void RegisterCaptureAnnotationKinds()
{
    RegisterBuiltInAnnotationKinds();
    CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new capture::CoAnnotationShape(manager);
    });
    CAnnotationFactory::RegisterKind(ANNOTATION_FANCYPEN, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new capture::CoAnnotationFancyPen(manager);
    });
}

} // namespace capture
