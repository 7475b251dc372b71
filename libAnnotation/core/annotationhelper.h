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

#include <string>
#include <vector>

class ITempFileManager;
class TiXmlElement;
class ITableRecognizer;
class CWidgetRedirectHandler;
class IAnnotationBrowserDelegate;
class IAnnotationBrowserFactory;
class IAnnotationBrowserHost;
class IFlashAnnotation;
class IAnnotationGraphFactory;
class IAnnotationMathController;
class IAnnotationMathControllerHost;
class IAnnotationDownloadHelper;
class IMathDataSet;
class CBoolProp;
class SDImage;
class IORVELInkRecognizer;
class CAnnotationDownloadRefCounter;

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
    // The object's Flash interface, held; empty for null or another kind.
    static CComPtr<IFlashAnnotation> MakeFlash(IUnknown* object);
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
    typedef boost::function<ITableRecognizer*(ITempFileManager*)> TableRecognizerMaker;
    static ITableRecognizer* CreateTableRecognizer(ITempFileManager* manager);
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
    // Puts `now` in the place of the member `old` of the list, as one change
    // of the list: a group on a page takes it as far as the page has room
    // once the old member is gone, and a refusal leaves both as they were.
    static HRESULT ReplaceMember(IAnnotation4List* list, IAnnotation4Base* old, IAnnotation4Base* now);
    // Writes the object at the origin of an "svg" element of its size;
    // the object is put back where it was. S_FALSE for a null object.
    static HRESULT SaveAnnotationToSVGFile(IAnnotation4Base* object, const COrvelFilePath& path, XSAVE mode);
    // The object's child list; empty for a null object or one without.
    static CComPtr<IAnnotation4List> MakeList(IUnknown* object);
    // For a table, a loose list of the objects in its cells; the output is
    // untouched otherwise.
    static void GetSubAnnotationInTable(IAnnotation4Base* object, CComPtr<IAnnotation4List>& list);
    // The object's RestoreFromErasing; S_FALSE for a null object.
    static HRESULT TurnErasedAnnotationIntoFragments(IAnnotation4Base* object, CAnnotationArray& fragments,
                                                     bool* changed);
    // The midpoint of a and b; while they are 75 or more apart in x, the
    // midpoints of both halves are appended first (post-order).
    static PointF findMiddle(CAtlArray<PointF>& points, PointF a, PointF b);

    // --- Text in shapes -----------------------------------------------------

    // The largest upright rectangle grown from the middle of the shape that
    // stays inside it, as fractions of the shape's box; (0, 0, 1, 1) when the
    // middle is not inside or the rectangle is thinner than 30 %.
    static RectF FindBestTextEditRect(IAnnotation4Base* shape);
    // Every corner and edge midpoint of the rectangle lies in the inside of
    // the shape.
    static bool FitsInside(IAnnotation4Base* shape, RectF rect);

    // --- Question style and MathML content ------------------------------

    // From the "format" and "labelstyle" of the question XML (property 76);
    // false for a null object.
    static bool IsYesNoQuestion(IAnnotation4Base* object);
    static bool IsTrueFalseQuestion(IAnnotation4Base* object);
    // Whether a MathML text holds visible content; unparsable text counts
    // as content unless it is empty.
    static bool HasMSBInMathMLPString(const CAtlString& mathML);
    static bool HasMSBInMathMLPStringNode(TiXmlElement* element);

    // --- Data connections and parent associations ------------------------

    // Objects that are neither end points (2D graphs) nor connections give
    // false or do nothing.
    static bool IsConnectionEndPoint(IAnnotation4Base* object);
    static bool IsConnected(IAnnotation4Base* object);
    // Whether second is among the objects at the other ends of first.
    static bool IsConnectedTo(IAnnotation4Base* first, IAnnotation4Base* second);
    // A group one of whose direct children is connected.
    static bool HasConnection(IAnnotation4Base* object);
    // Admitted pairs: graph table to 2D graph, equation to 2D graph and 2D
    // graph to equation, not yet joined, the second with at most one other
    // partner.
    static bool CanConnect(IAnnotation4Base* first, IAnnotation4Base* second);
    // Joins the two with the given connection object (type 35); false when
    // they are already joined.
    static bool Connect(IAnnotation4Base* connection, IAnnotation4Base* first, IAnnotation4Base* second);
    // A new connection object joining the two, for the caller to put on
    // the page; empty when first is no end point or none can be made.
    static CComPtr<IAnnotation4Base> Connect(IAnnotation4Base* first, IAnnotation4Base* second);
    // Unjoins the two; the connection object, for the caller to remove.
    static CComPtr<IAnnotation4Base> Disconnect(IAnnotation4Base* first, IAnnotation4Base* second);
    // Appends an end point's connections to the list, then disconnects every
    // connection in the list; a connection disconnects itself.
    static void DisconnectAll(IAnnotation4Base* object, CAnnotationArray& connections);
    // Disconnects the object's connections, appending their other ends.
    static void MoveConnections(IAnnotation4Base* object, IAnnotation4Base* replacement, CAnnotationArray& ends);
    // Gives the replacement the old object's partners: the old connections
    // and the connections that now join the replacement are appended.
    static void PropagateConnections(IAnnotation4Base* oldObject, IAnnotation4Base* newObject,
                                     CAnnotationArray& oldConnections, CAnnotationArray& newConnections);
    static void GetConnections(IAnnotation4Base* object, CAnnotationArray& connections);
    static void GetEndPoints(IAnnotation4Base* object, CAnnotationArray& ends, bool all);
    // The stored GUIDs of a connection's ends; false for other objects.
    static bool GetConnectionGuids(IAnnotation4Base* object, CAtlString& first, CAtlString& second);
    static void EnableConnection(IAnnotation4Base* object);
    static void DisableConnection(IAnnotation4Base* object, bool notify);
    static void SetDataOnEndPoint(IAnnotation4Base* object, const boost::shared_ptr<IMathDataSet>& data, bool flag);
    static void DistributeDataToConnections(IAnnotation4Base* object, bool flag);
    // Takes the data sets that the object's partners offer it.
    static void GetDataFromConnections(IAnnotation4Base* object);
    // The data set an end point other than an equation offers.
    static void GetDataFromEndPoint(IAnnotation4Base* object, boost::shared_ptr<IMathDataSet>& data);
    // After objects were read back: joins the connections whose two ends
    // are in the list (by loaded GUID, property 118).
    static void FixUpConnections(CAnnotationArray& objects);
    // After external data was added: renames the data sources to the ends'
    // current GUIDs.
    static void RegenerateDataConnections(CAnnotationArray& objects);
    // After a paste: gives graphs back their labels and parents their
    // children found in the list.
    static void FixUpParentAssociations(CAnnotationArray& objects);
    // Mirrors and turns a former child as its parent is mirrored and turned;
    // the flips set are appended to the changes.
    static void PositionRelativeToParent(IAnnotation4Base* parent, IAnnotation4Base* child,
                                         CAtlArray<CBoolProp>& changes, float& oldRotation, float& newRotation,
                                         RectF& rect);
    static void PositionRelativeToParent(IAnnotation4Base* parent, IAnnotation4Base* child);
    // Turns the child back by the parent's rotation, then mirrors it.
    static void UnpositionRelativeToParent(IAnnotation4Base* parent, IAnnotation4Base* child);
    // Whether candidate is the object's parent.
    static bool HasSameParent(IAnnotation4Base* object, IAnnotation4Base* candidate);

    // --- Object images and thumbnails --------------------------------------

    // The object drawn into a new bitmap of the requested size (a size of 0
    // follows the object's); text objects on white, others on transparency.
    // Empty for a null object.
    static boost::shared_ptr<SDImage> CreateImageForAnnotation(IAnnotation4Base* object, int width, int height,
                                                              bool keepAspect);
    // The object fitted, never enlarged, and centred on the window colour,
    // saved as a PNG file. E_INVALIDARG for a null object.
    static HRESULT CreateAnnotationThumbnail(IAnnotation4Base* object, const COrvelFilePath& file, int width,
                                             int height);

    // --- Ink conversion and recognition -----------------------------------

    // The ink's outline as a polygon shape filled with the colour
    // (0x00BBGGRR; 0xFFFFFFFE and 0xFFFFFFFF give no fill); empty on failure.
    static CComPtr<IAnnotation4Base> ConvertInkToShape(IAnnotation4Base* ink, unsigned long colour,
                                                       const boost::shared_ptr<ITempFileManager>& manager);
    // The shape the stroke was recognised as, made from its element with the
    // ink's colour, width and dash style; empty for a group, for a stroke
    // that is no shape, or when the kind cannot be made. The ink stays.
    static CComPtr<IAnnotation4Base> DoRecognizeShape(IAnnotation4Base* ink, CAtlArray<tagPenPointF>& points,
                                                      boost::shared_ptr<ITempFileManager>& manager);
    // Pen ink (or a straight line) with a stroke that may outline a table.
    static bool CanRecognizedAsTableOutLine(IAnnotation4Base* object);
    // Handwriting rather than a table outline: recognised as text with none
    // of the outline-like characters, and not shaped as a square.
    static bool CanBeTextNotLikeOutLine(IAnnotation4Base* object, IORVELInkRecognizer* recognizer);
    // Calls line for each stroke of a selected object that may outline a
    // table: the object itself, or the members of a group that may; nothing
    // for handwriting.
    static void ForEachTableOutLine(IAnnotation4Base* object, IORVELInkRecognizer* recognizer,
                                    const boost::function<void(IAnnotation4Base*)>& line);
    // Pens and calligraphic pens, or a list of them and of groups that pass.
    static bool HasOnlyPenAnnotations(IAnnotation4Base* object);
    // More than 700 pen points; false for a null object.
    static bool IsLargeAnnotationForTextRecognition(IAnnotation4Base* object);
    // Hands the object's strokes to the recogniser and appends its candidate
    // texts. E_INVALIDARG without an object or recogniser, else the first
    // failure; the session is closed whenever it was opened.
    static HRESULT DoTextRecognitionOnAnnotation(IAnnotation4Base* object, IORVELInkRecognizer* recognizer,
                                                 CAtlArray<CAtlString>& answers);

    // --- Download placeholders ------------------------------------------

    // Whether the object carries a download tag (property 89 not -1).
    static bool IsDownloadAnnotation(IAnnotation4Base* object);
    // Property 89; -1 for a null object.
    static long GetDownloadTag(IAnnotation4Base* object);
    // Puts the source's download tag on the target.
    static void CopyDownloadProperties(IAnnotation4Base* source, IAnnotation4Base* target);
    // Tags the object and registers the tag with its helper on first use (a
    // later helper for the same tag is ignored); addReference counts the
    // object as one more placeholder of the download.
    static void InitializeDownloadProperties(IAnnotation4Base* object, long tag, IAnnotationDownloadHelper* helper,
                                             bool addReference);
    // False when the object's tag is not registered.
    static bool IncrementDownloadRefCount(IAnnotation4Base* object);
    // False when not registered; the count stays at 0 once there.
    static bool DecrementDownloadRefCount(IAnnotation4Base* object);
    // 0 when not registered.
    static long GetDownloadRefCount(IAnnotation4Base* object);
    // Clears the object's tag; the registry entry goes once no placeholder
    // shares the download. The result of putting the cleared tag.
    static HRESULT ClearDownloadProperties(IAnnotation4Base* object);
    // Shows the percentage on a registered download placeholder.
    static void SetDownloadProgress(IAnnotation4Base* object, long percent);
    // Each answers without the helper (true, or false for the redo) when
    // the object's tag is not registered, else forwards to the helper. The
    // two deletes return false once the helper has taken over.
    static bool ConfirmDownloadAnnotationDelete(IAnnotation4Base* object);
    static bool PerformDownloadAnnotationDelete(IAnnotation4Base* object);
    static bool ConfirmDownloadCancellation(IAnnotation4Base* object);
    static bool ConfirmDownloadCancellationForPage(IAnnotation4Base* object);
    static bool HandleRedoDownload(IAnnotation4Base* object);
    // A placeholder object of a "downloadimage" element; empty when the
    // element makes no object.
    static CComPtr<IAnnotation4Base> CreateDownloadAnnotation(ITempFileManager* manager, float x, float y,
                                                              float width, float height, CAtlString source);
    // A learning object of a "learningobject" element.
    static CComPtr<IAnnotation4Base> CreateLearningObjectAnnotation(ITempFileManager* manager, CAtlString title,
                                                                    CAtlString source, float x, float y,
                                                                    float width, float height);
    // The registry index of the tag, or -1.
    static int FindDownloadIndexForTag(long tag);

    // --- Objects made from files, links and sounds -----------------------

    // Each hands the new object out with one reference. The element-built
    // ones return the XML loader's result.
    // A 200 by 200 Flash panel of panel type "votefeedback".
    static HRESULT CreateVoteFeedbackAnnotation(const boost::shared_ptr<ITempFileManager>& manager,
                                                IAnnotation4Base** object);
    // A video object of the file's size, scaled to width 800 when wider
    // than 780.
    static HRESULT CreateAnnotationForFlashVideo(const CAtlString& token, ITempFileManager* manager,
                                                 IAnnotation4Base** object);
    // A Flash object of the movie's frame size, scaled like the video.
    static HRESULT CreateAnnotationForFlashFile(const COrvelFilePath& path, const CAtlString& token,
                                                ITempFileManager* manager, IAnnotation4Base** object);
    // An HTML object of the folder, sized by the viewport its start page
    // declares (300 by 240 without one) plus a margin of 12.
    static HRESULT CreateAnnotationForHtmlFile(const CAtlString& token, ITempFileManager* manager,
                                               IAnnotation4Base** object);
    // Text objects in Times New Roman 20 carrying the link (property 9) or
    // the sound (property 12); S_OK.
    static HRESULT CreateTextAnnotationForLink(const CAtlString& link, const CAtlString& text,
                                               ITempFileManager* manager, IAnnotation4Base** object, int unused);
    // The file name linked as a "file://" address.
    static HRESULT CreateTextAnnotationForFile(const COrvelFilePath& path, ITempFileManager* manager,
                                               IAnnotation4Base** object);
    static HRESULT CreateAnnotationForSound(const CAtlString& token, const CAtlString& text,
                                            ITempFileManager* manager, IAnnotation4Base** object);
    // The address shown as text and linked.
    static HRESULT CreateTextAnnotationForURL(const CAtlString& address,
                                              const boost::shared_ptr<ITempFileManager>& manager,
                                              IAnnotation4Base** object);

private:
    static boost::shared_ptr<IAnnotationBrowserFactory> _pBrowserFactory;

    // The first object whose loaded GUID is exactly guid; empty when none.
    static CComPtr<IAnnotation4Base> GetAnnotationFromListbyGuid(CAtlString guid, const CAnnotationArray& objects);
    // Mirrors the child about the parent's centre on each axis on which the
    // parent is mirrored and the child is not.
    static void ApplyParentMirroring(IAnnotation4Base* parent, IAnnotation4Base* child,
                                     CAtlArray<CBoolProp>& changes);

    // The download registry: three parallel lists, entry i of each for one
    // tag. The helpers are borrowed, the counters owned.
    static CAtlArray<LONG> s_aDownloadTags;
    static CAtlArray<IAnnotationDownloadHelper*> s_aDownloadHelpers;
    static CAtlArray<CAnnotationDownloadRefCounter*> s_aDownloadCounters;
};

// The pieces of the text between the delimiters, read as lines ending in
// the delimiter: consecutive delimiters give empty pieces, a delimiter at
// the end gives no empty last piece, an empty text gives none.
std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& pieces);
std::vector<std::string> split(const std::string& text, char delimiter);

// A square, or a line within about 26.6 degrees of horizontal or vertical.
bool CanBeTableOutLine(const CAtlArray<tagPenPointF>& points);

// A character of the equation editor's symbol ranges.
bool IsMTSymbol(uint32_t code);

// Turns the point in place about the centre; a positive angle turns
// clockwise on screen.
void TransformAroundPoint(PointF& point, const PointF& centre, float angle);
