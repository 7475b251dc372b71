// Makes page objects by type code and classifies link texts by prefix.
//
// The object kinds live in their own units and register their constructors
// here; a code whose kind is not registered makes nothing. What each code
// makes (every constructor gets the working-folder manager unless noted):
//   1 CoAnnotationText, 2 CoAnnotationPen, 3 CoAnnotationShape,
//   4 CoAnnotationStraightLine, 5 CoAnnotationCollection,
//   6 CoAnnotationRasterImage, 7 CoAnnotationMetafile,
//   8 and 11 CoAnnotationFlash(manager, code), 9 CoAnnotationHilighter,
//   10 CoAnnotationFancyPen, 12 CoAnnotationFlashPanel,
//   13 and 14 CoAnnotationQuestion(code, manager), 15 CoAnnotationTable
//   (2 rows, 2 columns), 16 CoAnnotationDownloadImage,
//   17 CoAnnotationLearningObject, 18 CAnnotationDocumentScanner (no
//   manager), 21 CMultipleChoiceDecorator(21, manager),
//   26 and 27 CShortAnswerDecorator(empty object, numeric for 26, style 2;
//   no manager), 28 CJuniorQuestionChoiceDecorator(28, manager),
//   32 CoAnnotationProtractor, 33 CoAnnotationRuler, 38 CoAnnotationGeodreieck
//   (each with the flag true), 34 CoAnnotationCompass, 36 CoAnnotationCurveline,
//   40 CoAnnotationCalligraphic, 41 CoAnnotationUrl, 42 CoAnnotationWidget.
// Other codes (0, 19, 20, 22-25, 29-31, 35, 37, 39, above 42) never make an
// object.
//
// Register from code that is sure to run (a start-up call of the program or
// of the test), not from static initialisers: the library is static, and
// the linker drops units that nothing refers to.
#pragma once

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"

class IAnnotation4List;
class ITempFileManager;

class CAnnotationFactory
{
public:
    // Each returns a new object holding one reference, which it hands to the
    // caller; questions decorators return their object interface.
    typedef boost::function<IAnnotation4Base*(ITempFileManager*)> Maker;
    // Protractor, ruler and Geodreieck set square: the flag is the kind's.
    typedef boost::function<IAnnotation4Base*(ITempFileManager*, bool)> ToolMaker;
    // Table: rows and columns.
    typedef boost::function<IAnnotation4Base*(ITempFileManager*, unsigned, unsigned)> TableMaker;

    // false (and nothing kept) for a code that has no factory entry, or a
    // code of a tool or the table, which take their own maker kinds.
    static bool RegisterKind(ANNOTATION_TYPE code, const Maker& maker);
    // Codes 32, 33 and 38 only.
    static bool RegisterToolKind(ANNOTATION_TYPE code, const ToolMaker& maker);
    static void RegisterTableKind(const TableMaker& maker);
    static void UnregisterKind(ANNOTATION_TYPE code);
    static bool IsKindRegistered(ANNOTATION_TYPE code);

    // True when the factory has an entry for the code.
    static bool HasFactoryEntry(ANNOTATION_TYPE code);

    static IAnnotation4Base* Make(ANNOTATION_TYPE code, ITempFileManager* manager);
    static IAnnotation4Base* MakeTool(ANNOTATION_TYPE code, ITempFileManager* manager, bool flag);
    static IAnnotation4Base* MakeTable(ITempFileManager* manager, unsigned rows, unsigned columns);
};

// The new object, or empty for a code without a factory entry or whose kind
// is not registered. The caller holds the only reference.
CComPtr<IAnnotation4Base> CreateAnnotationObject(ANNOTATION_TYPE code, ITempFileManager* manager);
// A new empty group (type 5) through its list interface, or empty while the
// group kind is not registered. The caller holds the only reference.
CComPtr<IAnnotation4List> CreateCollectionObject(ITempFileManager* manager);

CComPtr<IAnnotation4Base> CreateHtmlAnnotation(const boost::shared_ptr<ITempFileManager>& manager);
CComPtr<IAnnotation4Base> CreateUrlAnnotation(const boost::shared_ptr<ITempFileManager>& manager);
CComPtr<IAnnotation4Base> CreateCompassAnnotation(const boost::shared_ptr<ITempFileManager>& manager);
CComPtr<IAnnotation4Base> CreateRulerAnnotation(const boost::shared_ptr<ITempFileManager>& manager, bool flag);
CComPtr<IAnnotation4Base> CreateGeodreieckAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                     bool flag);
CComPtr<IAnnotation4Base> CreateProtractorAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                     bool flag);
CComPtr<IAnnotation4Base> CreateTableAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                unsigned rows, unsigned columns);
// Graph tables are not made in this system: always empty.
CComPtr<IAnnotation4Base> CreateGraphTableAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                     unsigned rows, unsigned columns);

// S_OK with the link type stored, or S_FALSE for an empty or unrecognised
// text (type untouched).
HRESULT FindFSLinkType(CAtlString text, tagLINK_TYPE& type);
