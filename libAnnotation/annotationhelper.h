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

private:
    // The download registry: three parallel lists, entry i of each for one
    // tag. The helpers are borrowed, the counters owned.
    static CAtlArray<LONG> s_aDownloadTags;
    static CAtlArray<IAnnotationDownloadHelper*> s_aDownloadHelpers;
    static CAtlArray<CAnnotationDownloadRefCounter*> s_aDownloadCounters;
};

