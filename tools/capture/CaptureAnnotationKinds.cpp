#include "CaptureAnnotationKinds.h"

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "CaptureAnnotationShape.h"

namespace capture {

void RegisterCaptureAnnotationKinds()
{
    RegisterBuiltInAnnotationKinds();
    CAnnotationFactory::RegisterKind(ANNOTATION_SHAPE, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new capture::CoAnnotationShape(manager);
    });
}

} // namespace capture
