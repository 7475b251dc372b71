/*
 * Start-up code hands each built-in kind's maker to the object factory, and a second function
 * returns the type codes this covers. The two lists are kept by hand and must change together.
 * Until the first function has run, the factory makes none of these kinds. The calls here also
 * give the linker a reference to each kind's unit, without which the static library's unit could
 * be dropped.
 */
#include "AnnotationKinds.h"

#include "AnnotationCalligraphic.h"
#include "AnnotationCompass.h"
#include "AnnotationCurveline.h"
#include "AnnotationDocumentScanner.h"
#include "AnnotationDownloadImage.h"
#include "AnnotationFancyPen.h"
#include "AnnotationGeodreieck.h"
#include "AnnotationHilighter.h"
#include "AnnotationLearningObject.h"
#include "annotationflash.h"
#include "annotationflashpanel.h"
#include "AnnotationMetafile.h"
#include "AnnotationPen.h"
#include "AnnotationProtractor.h"
#include "AnnotationRasterImage.h"
#include "AnnotationRuler.h"
#include "AnnotationShape.h"
#include "AnnotationText.h"
#include "AnnotationUrl.h"
#include "AnnotationWidget.h"
#include "Annotationcollection.h"
#include "JuniorQuestionChoiceDecorator.h"
#include "MultipleChoiceDecorator.h"
#include "ShortAnswerDecorator.h"
#include "annotationquestion.h"
#include "annotationstraightline.h"
#include "TextSpans.h"
#include "annotationtable.h"
#include "annotationhelper.h"
#include "tablerecognize.h"

void RegisterBuiltInAnnotationKinds()
{
    CoAnnotationText::RegisterWithFactory();
    CoAnnotationPen::Register();
    CoAnnotationShape::RegisterWithFactory();
    CoAnnotationStraightLine::RegisterWithFactory();
    CoAnnotationCollection::RegisterWithFactory();
    CoAnnotationMetafile::RegisterWithFactory();
    CoAnnotationRasterImage::RegisterWithFactory();
    CoAnnotationLearningObject::RegisterWithFactory();
    CoAnnotationFlash::RegisterWithFactory();
    CoAnnotationFlashPanel::RegisterWithFactory();
    CAnnotationDocumentScanner::RegisterWithFactory();
    CoAnnotationUrl::RegisterWithFactory();
    CoAnnotationWidget::RegisterWithFactory();
    CoAnnotationHilighter::Register();
    CoAnnotationFancyPen::Register();
    CoAnnotationCurveline::RegisterWithFactory();
    CoAnnotationCalligraphic::Register();
    CoAnnotationRuler::RegisterWithFactory();
    CoAnnotationProtractor::RegisterWithFactory();
    CoAnnotationGeodreieck::RegisterWithFactory();
    CoAnnotationCompass::RegisterWithFactory();
    CoAnnotationDownloadImage::RegisterWithFactory();
    CoAnnotationTable::RegisterWithFactory();
    // The recognizer is not a page object and has no type code, so it goes to the manipulator
    // instead of the factory. The maker creates a new recognizer with the given manager on each
    // call.
    CAnnotationManipulator::RegisterTableRecognizerMaker(
        [](ITempFileManager* manager) -> ITableRecognizer* { return new CTableRecognizer(manager); });
    CoAnnotationQuestion::RegisterWithFactory();
    CMultipleChoiceDecorator::RegisterWithFactory();
    CJuniorQuestionChoiceDecorator::RegisterWithFactory();
    CShortAnswerDecorator::RegisterWithFactory();
    CParagraph::SetBulletInserter(nullptr);
}

const std::vector<ANNOTATION_TYPE>& BuiltInAnnotationKinds()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid while
    // the program runs. There are more codes than registered classes because three classes serve
    // two codes each: flash and video, the two question codes, and the two short answer codes.
    // That makes 27 classes and 30 codes, the same set that HasFactoryEntry accepts. A code
    // missing there would be refused by RegisterKind.
    static const std::vector<ANNOTATION_TYPE> kinds = {
        ANNOTATION_TEXT,       ANNOTATION_PEN,       ANNOTATION_SHAPE,     ANNOTATION_STRAIGHTLINE,
        ANNOTATION_RASTERIMAGE, ANNOTATION_LEARNINGOBJECT, ANNOTATION_FLASH, ANNOTATION_VIDEO, ANNOTATION_FLASHPANEL,
        ANNOTATION_DOCUMENTSCANNER, ANNOTATION_URL, ANNOTATION_WIDGET,
        ANNOTATION_COLLECTION, ANNOTATION_METAFILE,  ANNOTATION_HILIGHTER, ANNOTATION_FANCYPEN,
        ANNOTATION_CURVELINE,  ANNOTATION_CALLIGRAPHIC,
        ANNOTATION_RULER,      ANNOTATION_DOWNLOADIMAGE, ANNOTATION_PROTRACTOR, ANNOTATION_GEODREIECK,
        ANNOTATION_COMPASS,    ANNOTATION_QUESTIONCHOICE, ANNOTATION_QUESTION, ANNOTATION_MULTIPLECHOICE,
        ANNOTATION_SHORTANSWER_NUMERIC, ANNOTATION_SHORTANSWER, ANNOTATION_JUNIORQUESTIONCHOICE,
        ANNOTATION_TABLE};
    return kinds;
}
