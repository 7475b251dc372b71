// CAnnotationManipulator: the static toolbox of operations over page objects
// that the page model, controller, selection, layers and document call
// (placement and property copies, question-style and MathML tests, cloning
// and dependency collection, and the kind tests and registries). It has no
// instances. A null object gives false or an empty result and reports
// nothing.
#pragma once

#include <cstdint>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IAnnotation4List.h"
#include "SDTypes.h"
#include "orvelfileutils.h"

class ITempFileManager;
class TiXmlElement;
class CTableRecognizer;
class CWidgetRedirectHandler;
class IAnnotationBrowserDelegate;
class IAnnotationBrowserFactory;
class IAnnotationBrowserHost;
class IAnnotationGraphFactory;
class IAnnotationMathController;
class IAnnotationMathControllerHost;

class CAnnotationManipulator
{
public:
    CAnnotationManipulator() = delete;

    // --- Kind tests, by type code or by one property ----------------------

    static bool IsTextAnnotation(IAnnotation4Base* object);
    static bool IsShapeAnnotation(IAnnotation4Base* object);
    static bool IsCollectionAnnotation(IAnnotation4Base* object);
    static bool IsRasterImageAnnotation(IAnnotation4Base* object);
    static bool IsFlashOrVideoAnnotation(IAnnotation4Base* object);
    static bool IsQuestionTextAnnotation(IAnnotation4Base* object);
    static bool IsQuestionTextAnnotation(ANNOTATION_TYPE type);
    static bool IsTableAnnotation(IAnnotation4Base* object);
    static bool IsLearningObjectAnnotation(IAnnotation4Base* object);
    static bool IsNumericInputAnnotation(IAnnotation4Base* object);
    static bool IsShortAnswerOrNumericInputAnnotation(IAnnotation4Base* object);
    static bool IsShortAnswerOrNumericInputAnnotation(ANNOTATION_TYPE type);
    static bool IsStudentEditableDecoratedTextAnnotation(IAnnotation4Base* object);
    static bool IsStudentEditableDecoratedTextAnnotation(ANNOTATION_TYPE type);
    static bool IsChoiceOrSelectionAnnotation(IAnnotation4Base* object);
    static bool IsChoiceOrSelectionAnnotation(ANNOTATION_TYPE type);
    static bool IsTeacherEditableDecoratedTextAnnotation(IAnnotation4Base* object);
    static bool IsTeacherEditableDecoratedTextAnnotation(ANNOTATION_TYPE type);
    static bool IsAnnotationStudentsUseToRespond(IAnnotation4Base* object);
    static bool IsAnnotationStudentsUseToRespond(ANNOTATION_TYPE type);
    static bool IsGraphTableAnnotation(IAnnotation4Base* object);
    static bool IsEquationAnnotation(IAnnotation4Base* object);
    static bool Is2DGraphAnnotation(IAnnotation4Base* object);
    // The four measuring tools and the 2D graph.
    static bool IsMathToolAnnotation(IAnnotation4Base* object);
    static bool IsConnectionAnnotation(IAnnotation4Base* object);
    // Web pages and HTML widgets.
    static bool IsBrowserAnnotation(IAnnotation4Base* object);
    static bool IsHTMLAnnotation(IAnnotation4Base* object);
    static bool IsShapeDivisionAllowed(IAnnotation4Base* object);
    static bool IsVertexDisplayAllowed(IAnnotation4Base* object);
    // Answers the child-holding interface of the 2D graph.
    static bool IsParentAnnotation(IAnnotation4Base* object);
    // A text object held by a shape.
    static bool IsTextInShapeAnnotation(IAnnotation4Base* object);
    static bool CanGroupAnnotation(IAnnotation4Base* object);
    static bool IsClonerAnnotation(IAnnotation4Base* object);
    // The lock flags share a bit with the mask (the AND, signed, is above 0).
    static bool IsLockedAnnotation(IAnnotation4Base* object, LONG mask);
    // True for a null object.
    static bool IsStudentMoveableAnnotation(IAnnotation4Base* object);
    // The third argument takes no part.
    static bool IsSelectionRestrictedAnnotation(IAnnotation4Base* object, bool restrict, bool unused);
    // Two matching or two ordering items on opposite sides.
    static bool CanSnapTogether(CComPtr<IAnnotation4Base> first, CComPtr<IAnnotation4Base> second);

    // --- Cloning and dependency collection --------------------------------

    // A deep copy through the object's XML (save mode 0) with new GUIDs at
    // every depth of a group; the copy belongs to no page. Empty on any
    // failure. The source is not changed.
    static CComPtr<IAnnotation4Base> CloneAnnotation(IAnnotation4Base* object, ITempFileManager* manager);
    // New GUIDs for the object and, for a group, all objects inside it.
    static void GenerateGUIDs(IAnnotation4Base* object);
    // Appends every file the object and everything inside it needs when it
    // is exported, and copies Flash, video and 3D folders into the export
    // folder. The lists are only appended to.
    static HRESULT GetDependenciesForAnnotation(IAnnotation4Base* object, const COrvelDirectoryPath& exportFolder,
                                                COrvelFilePathArray& images, COrvelFilePathArray& sounds,
                                                COrvelFilePathArray& flashFiles, COrvelFilePathArray& videoFiles,
                                                COrvelFilePathArray& attachments, COrvelFilePathArray& resources3D,
                                                COrvelFilePathArray& widgets, COrvelFilePathArray& metadata);
    // Appends the leaves of the object's tree, depth first; with skipTop a
    // single object is not appended itself.
    static void QueryAllSubAnnotations(IAnnotation4Base* object, CComPtr<IAnnotation4List>& list, bool skipTop);
    static bool HasMathToolAnnotation(IAnnotation4Base* object);
    static bool CollectionHasMathToolAnnotations(IAnnotation4Base* object);
    static bool CollectionHasTextAnnotations(IAnnotation4Base* object);
    static bool HasFlashOrVideoAnnotation(IAnnotation4Base* object);
    static bool CollectionHasFlashOrVideoAnnotations(IAnnotation4Base* object);
    // Takes the group's rotation out of children that were read turned, and
    // places them so that the turned group shows them where they were.
    static HRESULT FixGroupRotations(IAnnotation4List* group, CAnnotationArray& children, float angle);

    // Turns the object by the angle about the pivot (its centre moves, its
    // rotation grows); snap pulls the result onto the right angles.
    static void RotateAnnotationAroundPoint(IAnnotation4Base* object, PointF pivot, float angle, bool snap);

    // --- Service registries ---------------------------------------------

    // Browser objects and the application's browser factory.
    static void SetBrowserFactory(const boost::shared_ptr<IAnnotationBrowserFactory>& factory);
    static boost::shared_ptr<IAnnotationBrowserDelegate> CreateBrowserDelegate();
    static CComPtr<IAnnotationBrowserHost> MakeBrowserHost(IUnknown* object);
    static void SetBrowserDelegate(IAnnotation4Base* object,
                                   const boost::shared_ptr<IAnnotationBrowserDelegate>& delegate);
    static boost::shared_ptr<IAnnotationBrowserDelegate> GetBrowserDelegate(IAnnotation4Base* object);
    static void DisconnectBrowserDelegate(IAnnotation4Base* object);
    // Gives a browser object without a view a new one and loads its address.
    static void ReconnectBrowserDelegate(IAnnotation4Base* object);

    // Math controllers of the objects that host one.
    static CComPtr<IAnnotationMathControllerHost> MakeMathControllerHost(IUnknown* object);
    static bool IsMathControllerHost(IAnnotation4Base* object);
    static boost::shared_ptr<IAnnotationMathController> GetMathController(IAnnotation4Base* object);
    static void SetMathController(IAnnotation4Base* object,
                                  const boost::shared_ptr<IAnnotationMathController>& controller);

    // The graph engine's factory. GetGraphFactory hands out a reference:
    // the registered slot, or a separate empty holder when none is set.
    static void RegisterGraphFactory(boost::shared_ptr<IAnnotationGraphFactory>& factory);
    static void ReleaseGraphFactory();
    static boost::shared_ptr<IAnnotationGraphFactory>& GetGraphFactory();

    // The process-wide widget redirect handler slot.
    static CWidgetRedirectHandler* GetWidgetRedirectHandler();

    // A new recognizer of hand-drawn tables, owned by the caller; null until
    // the table kind registers its maker.
    typedef boost::function<CTableRecognizer*(ITempFileManager*)> TableRecognizerMaker;
    static CTableRecognizer* CreateTableRecognizer(ITempFileManager* manager);
    static void RegisterTableRecognizerMaker(const TableRecognizerMaker& maker);

    // --- Placement and property helpers ---------------------------------

    // The centre of the raw position; (0, 0) for a null object.
    static PointF GetAnnotationCenter(IAnnotation4Base* object);
    // Scales the raw position about the page origin.
    static void ScaleAnnotation(IAnnotation4Base* object, float factor);
    // Places the object 80 units beside the anchor, on the left when there
    // is room, centred on the anchor's middle and kept on the page.
    static void PositionAnnotationRelativeToLeftOrRight(const CComPtr<IAnnotation4Base>& anchor,
                                                        const CComPtr<IAnnotation4Base>& object,
                                                        const SizeF& pageSize);
    // Always copies theme text, transparency, rotation and flips; links
    // adds link and sound, position the raw position, locks the cloner,
    // lock and link launch flags.
    static void CopyAnnotationProperties(CComPtr<IAnnotation4Base> source, CComPtr<IAnnotation4Base> target,
                                         bool position, bool locks, bool links);
    // Writes the object at the origin of an "svg" element of its size;
    // the object is put back where it was. S_FALSE for a null object.
    static HRESULT SaveAnnotationToSVGFile(IAnnotation4Base* object, const COrvelFilePath& path, XSAVE mode);
    // For a table, a loose list of the objects in its cells; the output is
    // untouched otherwise.
    static void GetSubAnnotationInTable(IAnnotation4Base* object, CComPtr<IAnnotation4List>& list);
    // The object's RestoreFromErasing; S_FALSE for a null object.
    static HRESULT TurnErasedAnnotationIntoFragments(IAnnotation4Base* object, CAnnotationArray& fragments,
                                                     bool* changed);
    // The midpoint of a and b; while they are 75 or more apart in x, the
    // midpoints of both halves are appended first (post-order).
    static PointF findMiddle(CAtlArray<PointF>& points, PointF a, PointF b);

    // --- Question style and MathML content ------------------------------

    // From the "format" and "labelstyle" of the question XML (property 76);
    // the object must not be null.
    static bool IsYesNoQuestion(IAnnotation4Base* object);
    static bool IsTrueFalseQuestion(IAnnotation4Base* object);
    // Whether a MathML text holds visible content; unparsable text counts
    // as content unless it is empty.
    static bool HasMSBInMathMLPString(const CAtlString& mathML);
    static bool HasMSBInMathMLPStringNode(TiXmlElement* element);
    // --- Parent association and connection state ------------------------

    // True when both are given and the candidate is the object's parent.
    static bool HasSameParent(IAnnotation4Base* object, IAnnotation4Base* candidate);
    // True for a connection end point that has a connection.
    static bool IsConnected(IAnnotation4Base* object);

private:
    static boost::shared_ptr<IAnnotationBrowserFactory> _pBrowserFactory;
};

// A character of the equation editor's symbol ranges.
bool IsMTSymbol(uint32_t code);

// Turns the point in place about the centre; a positive angle turns
// clockwise on screen.
void TransformAroundPoint(PointF& point, const PointF& centre, float angle);
