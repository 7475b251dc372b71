/*
 * Fills the object factory in layers: the main library's kinds go in first, then the capture forms
 * are registered under the same type codes. Each registration hands over a small function that
 * builds a new object when the factory asks for that code. Kinds whose constructors take only the
 * file manager share one template, while players, camera, questions and tables need their own
 * functions. Results are gathered into one flag without stopping at a failure.
 */
#include "CaptureAnnotationKinds.h"

#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationHilighter.h"
#include "AnnotationPen.h"
#include "Annotationcollection.h"
#include "CaptureAnnotationDocumentScanner.h"
#include "CaptureAnnotationFancyPen.h"
#include "CaptureAnnotationFlash.h"
#include "CaptureAnnotationInkbased.h"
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

// The lambda captures nothing; the kind to build is fixed by the template argument, so Kind needs
// a constructor taking just the manager.
template <class Kind>
bool Register(ANNOTATION_TYPE code)
{
    return CAnnotationFactory::RegisterKind(code, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new Kind(manager);
    });
}

bool RegisterPlayerKinds()
{
    // Movies and videos share one class and differ only in the type passed to its constructor,
    // which Register cannot supply.
    const bool movies = CAnnotationFactory::RegisterKind(ANNOTATION_FLASH, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new capture::CoAnnotationFlash(manager, ANNOTATION_FLASH);
    });
    const bool videos = CAnnotationFactory::RegisterKind(ANNOTATION_VIDEO, [](ITempFileManager* manager) -> IAnnotation4Base* {
        return new capture::CoAnnotationFlash(manager, ANNOTATION_VIDEO);
    });
    const bool cameras = CAnnotationFactory::RegisterKind(
        ANNOTATION_DOCUMENTSCANNER, [](ITempFileManager*) -> IAnnotation4Base* { return new CAnnotationDocumentScanner(); });
    // Combined only after all three calls have run, so a failed one does not keep the others from
    // being registered.
    return movies && videos && cameras;
}

} // namespace

bool RegisterCaptureAnnotationKinds()
{
    // Must come first: run later, it would register the main library's forms over the capture
    // ones.
    RegisterBuiltInAnnotationKinds();
    bool all = Register<capture::CoAnnotationText>(ANNOTATION_TEXT);
    // The call stands left of && on purpose. With all on the left, one failure would short-circuit
    // every registration after it.
    all = Register<capture::CoAnnotationShape>(ANNOTATION_SHAPE) && all;
    all = Register<capture::CoAnnotationStraightLine>(ANNOTATION_STRAIGHTLINE) && all;
    all = Register<capture::CoAnnotationRasterImage>(ANNOTATION_RASTERIMAGE) && all;
    all = Register<capture::CoAnnotationFancyPen>(ANNOTATION_FANCYPEN) && all;
    all = Register<capture::CInkStroke<CoAnnotationPen>>(ANNOTATION_PEN) && all;
    all = Register<capture::CInkStroke<CoAnnotationHilighter>>(ANNOTATION_HILIGHTER) && all;
    all = Register<capture::CCompoundAnnotation<CoAnnotationCollection>>(ANNOTATION_COLLECTION) && all;
    // The type is captured by value because the function is called long after the loop variable is
    // gone.
    for (ANNOTATION_TYPE type : {ANNOTATION_QUESTIONCHOICE, ANNOTATION_QUESTION}) {
        all = CAnnotationFactory::RegisterKind(type, [type](ITempFileManager* manager) -> IAnnotation4Base* {
            return new capture::CCompoundAnnotation<CoAnnotationQuestion>(type, manager);
        }) && all;
    }
    CAnnotationFactory::RegisterTableKind(
        [](ITempFileManager* manager, unsigned rows, unsigned columns) -> IAnnotation4Base* {
            return new capture::CoAnnotationTable(manager, rows, columns);
        });
    CParagraph::SetBulletInserter(capture::InsertBulletAtStart);
    return RegisterPlayerKinds() && all;
}

} // namespace capture
