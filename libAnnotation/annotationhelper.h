// CAnnotationManipulator: the static toolbox of operations over page objects
// that the page model, controller, selection, layers and document call
// (placement and property copies, question-style and MathML tests, cloning
// and dependency collection, and the kind tests and registries). It has no
// instances.
#pragma once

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

#include <boost/shared_ptr.hpp>

class TiXmlElement;
class ITempFileManager;
class IAnnotationDownloadHelper;
class CAnnotationDownloadRefCounter;

class CAnnotationManipulator
{
public:
    CAnnotationManipulator() = delete;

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
