#include "CaptureAnnotationKinds.h"

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "Annotationcollection.h"
#include "CaptureAnnotationFancyPen.h"
#include "CaptureAnnotationRasterImage.h"
#include "CaptureAnnotationShape.h"
#include "CaptureAnnotationStraightLine.h"
#include "CaptureAnnotationTable.h"
#include "CaptureAnnotationText.h"
#include "CaptureCompoundAnnotation.h"
#include "CaptureSpanLines.h"
#include "annotationquestion.h"

namespace capture {

namespace {

template <class Kind>
void Register(ANNOTATION_TYPE code)
{
    CAnnotationFactory::RegisterKind(code, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new Kind(manager);
    });
}

} // namespace

void RegisterCaptureAnnotationKinds()
{
    RegisterBuiltInAnnotationKinds();
    Register<capture::CoAnnotationText>(ANNOTATION_TEXT);
    Register<capture::CoAnnotationShape>(ANNOTATION_SHAPE);
    Register<capture::CoAnnotationStraightLine>(ANNOTATION_STRAIGHTLINE);
    Register<capture::CoAnnotationRasterImage>(ANNOTATION_RASTERIMAGE);
    Register<capture::CoAnnotationFancyPen>(ANNOTATION_FANCYPEN);
    Register<capture::CCompoundAnnotation<CoAnnotationCollection>>(ANNOTATION_COLLECTION);
    for (ANNOTATION_TYPE type : {ANNOTATION_QUESTIONCHOICE, ANNOTATION_QUESTION}) {
        CAnnotationFactory::RegisterKind(type, [type](ITempFileManager* manager) -> IAnnotation4Base* {
            return new capture::CCompoundAnnotation<CoAnnotationQuestion>(type, manager);
        });
    }
    CAnnotationFactory::RegisterTableKind(
        [](ITempFileManager* manager, unsigned rows, unsigned columns) -> IAnnotation4Base* {
            return new capture::CoAnnotationTable(manager, rows, columns);
        });
    CParagraph::SetBulletInserter(capture::InsertBulletAtStart);
}

} // namespace capture
