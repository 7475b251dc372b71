// The model of one page of a lesson document: its objects (master list by
// id, GUID map, stacking order with the tool boundary, protected layer), its
// properties (height, name, background, screen shade, theme, script,
// identity, mixed-reality state, response attributes), its thumbnail and a
// backup of its object lists. Every write of what the page holds passes
// through it, or through the objects' change listener it is, and is noted
// in its list of changes (PageChanges.h) and weighed against what the page
// may hold (PagePointBudget.h) right there, whichever route made it. The
// page controller changes the page through it and announces the changes;
// the model itself announces only ungrouping, delta restores and thumbnail
// requests.
#pragma once

#include <climits>
#include <set>
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "AtlContainers.h"
#include "EraseReachIndex.h"
#include "ForegroundList.h"
#include "IAnnotationChangeListener.h"
#include "INotePageModel.h"
#include "IThumbnailRedrawAdvisor.h"
#include "MixedRealityHotspot.h"
#include "PageChanges.h"
#include "PageGuidMap.h"
#include "PageMasterList.h"
#include "PagePointBudget.h"
#include "TallixPageAttr.h"
#include "brushconfig.h"
#include "orvelfileutils.h"
#include "pagesnap.h"

class CFoliosetNotifier;
class CQuestion;
class CQuestionAttributes;
class IFlashPanel;
struct tagSTUDENT;
class IFoliosetDocument;
class INotePageSelection;
class SDBitmap;
class SDGraphicsContext;
class IAnnotationPropertyRender;
class SDBackingStore;
class TiXmlElement;

// The x, y, width and height of a CRect as floats.
RectF MakeRectF(const CRect& rect);

// The six texts that question drawing prints on results and answer
// feedback, shared by the whole process.
struct CQuestionMetadataStrings {
    CAtlString correctAnswer;     // "Correct answer: %s"
    CAtlString yourAnswer;        // "Your answer: %s"
    CAtlString correct;           // "Correct!"
    CAtlString anonymousAnswers;  // "Names not remembered"
    CAtlString skipped;           // "You skipped this question"
    CAtlString theStudentsAnswer; // "The student's answer:"
};
const CQuestionMetadataStrings& QuestionMetadataStrings();
// Replaces the six texts as a group, in this order.
void CNotePageModel__SetQuestionMetadataStrings(const CAtlString& correctAnswer, const CAtlString& yourAnswer,
                                                const CAtlString& correct, const CAtlString& anonymousAnswers,
                                                const CAtlString& skipped, const CAtlString& theStudentsAnswer);

// Removes a scratch folder with everything in it when it goes out of scope.
// Whether every correct label of the question names one of the labels
// (always for numeric and fraction questions).
bool DoAnswersExist(const CAtlString& format, const CAtlString& correct, const CAtlString& labels);
// Appends the space-separated labels of text, each trimmed; adjacent
// spaces give empty labels.
void ExtractLabels(const CAtlString& text, CAtlArray<CAtlString>& out);
// Appends the tokens of text; one empty string when there is none.
void tokenizeAtlString(CAtlString text, CAtlString delimiters, CAtlArray<CAtlString>& out);

class CAutoDirectoryDestructor
{
public:
    explicit CAutoDirectoryDestructor(const COrvelDirectoryPath& folder) : m_Folder(folder) {}
    ~CAutoDirectoryDestructor();

private:
    CAutoDirectoryDestructor(const CAutoDirectoryDestructor&) = delete;
    CAutoDirectoryDestructor& operator=(const CAutoDirectoryDestructor&) = delete;

    COrvelDirectoryPath m_Folder;
};

class CNotePageModel : public INotePageModel, public IThumbnailRedrawAdvise, public IAnnotationChangeListener
{
public:
    static const int kPageWidth = 800;
    static const int kMinPageHeight = 600;
    static constexpr int kMaxPageHeight = 6000;
    // Index codes of AddToForeground.
    static const unsigned int kAtToolBoundary = 0xFFFFFFFFu;
    static const unsigned int kOnTop = 0xFFFFFFFEu;
    static const unsigned int kAtBottom = 0xFFFFFFFDu;

    CNotePageModel(IFoliosetDocument* document, PAGE_ID page, const CAtlString& name);
    ~CNotePageModel() override;

    CNotePageModel(const CNotePageModel&) = delete;
    CNotePageModel& operator=(const CNotePageModel&) = delete;

    // The document's index of objects by GUID hears of this page's objects
    // from now on (the list of pages gives it before any object enters).
    void ReportObjectGuidsTo(const boost::shared_ptr<CObjectGuidIndex>& index) { m_GuidMap.Report(index, this); }

    // --- Identity, properties -----------------------------------------------
    CAtlString GetPageUrn() override;
    CAtlString getPageGuid() override;
    [[nodiscard]] bool setNewPageGuid(const wchar_t* guid);
    CAtlString GetXmlId() override;
    PAGE_ID GetUniquePageID() override;

    // --- Changes and what the page may hold ------------------------------------
    const CPageChanges& Changes() const override { return m_Changes; }
    const CPagePointBudget& PointBudget() const { return m_PointBudget; }
    // The page stands in for a page file the lesson was opened without:
    // that file is carried as it is, so the page refuses every change.
    void KeepAsStored() { m_bKeptAsStored = true; }
    bool IsKeptAsStored() const override { return m_bKeptAsStored; }
    // Whether the object may come onto the page (S_OK), or why not: no
    // room for its strokes, a stroke longer than one may be, or a page kept
    // as stored. The user is told of a refusal. Nothing is taken:
    // AddToForeground takes the room.
    HRESULT CheckRoomFor(IAnnotation4Base* object);
    // Whether the page may change at all; false, having told the user,
    // when it is kept as stored.
    bool MayChangePage();

    int GetPageHeight() override;
    // Never below what the objects need; above 6000 is ignored. False when
    // the page refuses the change, as for the other page setters.
    [[nodiscard]] bool SetPageHeight(int height);
    int GetUsedPageHeight() override;
    // Grows the height to the objects (never shrinks it); true on change.
    bool RecalculatePageHeight() override;
    // Grows the height as RecalculatePageHeight does, asking only the
    // object just put on the page, those that entered the foreground or
    // moved since the last growing (every object after a change of the
    // whole list or a page read) and those that cannot tell of their moves;
    // true on change. An object that moved up or left needs no look: the
    // height never shrinks.
    bool GrowPageHeightFor(IAnnotation4Base* object);
    // An object of the page was moved, turned or resized in place.
    void NoteGeometryChanged(ANNOTATION_ID id) override;
    // Listed objects tell of their changes, whichever route made them.
    void AnnotationPlaceChanged(IAnnotation4Base* object) override;
    void AnnotationMarkingChanged(IAnnotation4Base* object) override;
    HRESULT AnnotationPointsChanging(IAnnotation4Base* object, size_t from, size_t to) override;
    void AnnotationPointsWritten(IAnnotation4Base* object) override;
    HRESULT AnnotationContentsChanging(IAnnotation4Base* holder, const CAnnotationArray& coming,
                                       const CAnnotationArray& leaving) override;
    void AnnotationContentsChanged(IAnnotation4Base* holder) override;
    void AnnotationPropertyChanged(IAnnotation4Base* object, PROPERTYID property) override;
    // A property other than a mark changed on an object that does not tell
    // its page itself (the downloads' own bookkeeping, an object of another
    // listener).
    void NotePropertyChanged(ANNOTATION_ID id);

    // False when the page refuses the change (kept as stored), as for the
    // other page setters; the user has been told.
    [[nodiscard]] bool SetPageName(const CAtlString& name);
    CAtlString GetPageName() override;
    bool IsPageRenamed() override;

    // A Windows colour value 0x00BBGGRR; the fill becomes solid and opaque.
    [[nodiscard]] bool SetBackgroundColor(ULONG colorref);
    [[nodiscard]] bool SetBackgroundBrush(const SDBrushConfigure& brush);
    COLORREF GetBackgroundColor() override;
    SDBrushConfigure& GetBackgroundBrush() override;

    // Stores the shade; a moved edge close to the page border snaps to it
    // and the shade then covers the page (type 15).
    [[nodiscard]] bool SetScreenCurtain(CRect rect, ULONG type);
    ULONG GetScreenCurtain(CRect& rect) override;
    void ShadeLayerMouseUp(CRect rect);
    ULONG GetOldShade(CRect& rect);

    boost::shared_ptr<CFoliosetTheme> GetPageTheme() override;
    [[nodiscard]] bool SetPageTheme(boost::shared_ptr<CFoliosetTheme> theme);
    bool IsThemeAppliedOnAPage() override;
    CAtlString GetThemeID() const override;
    bool IsThemeDesignPage() override;
    [[nodiscard]] bool SetThemeDesignPageFlag(bool flag);

    [[nodiscard]] bool SetPageScript(CAtlString script);
    CAtlString GetPageScript() override;

    bool GetMixedRealityMode() const override;
    [[nodiscard]] bool SetMixedRealityMode(bool on);
    bool IsMixedRealityHotSpot() const override;
    [[nodiscard]] bool SetAsMixedRealityHotSpot();
    boost::shared_ptr<CMixedRealityHotspot> GetMixedRealityHotspots() const override;

    CTallixPageAttr* GetTallixPageAttr() override;
    CAtlString GetCoverPageTitle() override;

    // --- Question pages -------------------------------------------------------
    // One answer bin of a question's results.
    struct ResponseStats {
        CAtlString label;
        uint32_t count = 0;
    };
    // Label order only, or largest count first with label order among equals.
    enum SortMethod { SortByLabel = 0, SortByCount = 1 };
    static void sortResults(CAtlArray<ResponseStats>& stats, SortMethod method);
    bool HasQuestion();
    bool HasQuestionCoverPage();
    boost::shared_ptr<CQuestion> GetQuestion();
    // False when the page refuses it (kept as stored).
    [[nodiscard]] bool SetQuestion(boost::shared_ptr<CQuestion>& question);
    // The first question object of the page; null when none.
    CComPtr<IAnnotation4Base> GetQuestionAnnotation();
    // The question object (the last one found) and the choices sorted by
    // their label numbers; answer boxes are appended. False without a
    // question object.
    bool GetQuestionParts(CComPtr<IAnnotation4Base>& question, CAnnotationArray& choices) const;
    bool GetQuestionParts(CComPtr<IAnnotation4Base>& question, CAnnotationArray& choices,
                          CAnnotationArray& answerBoxes) const override;
    // The question object and the choices (with left-column ordering
    // items) in stacking order, choices sorted by label number; the panel
    // is neither read nor written.
    void GetQuestionParts(CComPtr<IFlashPanel>& panel, CComPtr<IAnnotation4Base>& question,
                          CAnnotationArray& choices) override;
    // The page's first object that is a response panel; null when none.
    CComPtr<IAnnotation4Base> ResponsePanelObject();
    // The question element for the response system; E_UNEXPECTED for an
    // invalid question, E_INVALIDARG when a correct label names no choice.
    HRESULT GetQuestionXML(CAtlStringA& out);
    // Adds this page's question and the responses its panel holds to a
    // results table built page by page.
    void AddPageToResultsTable(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                               CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions,
                               unsigned int questionIndex, unsigned int questionCount);
    bool IsQuestionSupported();
    // The question's number label; empty without a question object.
    CAtlString GetQuestionDisplayName();
    bool IsSimpleTextQuestion();
    // Records a left-column ordering item in the answer order.
    HRESULT AddToLeftOrdering(ANNOTATION_ID id, unsigned int index);
    HRESULT GetQuestionTitleBlock(CComPtr<IAnnotation4Base>& block);
    const CAtlArray<ANNOTATION_ID>& GetLeftOrdering() const { return m_OrderingNumberArray; }

    // --- Question drawing -----------------------------------------------------
    // The question and its choices at (x, y) wrapped to the width, text
    // scaled by size / 144; the height drawn. A null context only measures.
    float DrawPageAsQuestionText(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y, float width,
                                 float size);
    // The same, with an arrow at the choices in the correct list and a ring
    // round the labels of those in the marked list (space-separated 1-based
    // numbers).
    float DrawQuestionTextInternal(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                   float width, float size, const CAtlStringA& correctList,
                                   const CAtlStringA& markedList);
    // Lays out the result block's lines; the height used.
    float DrawQuestionMetadataInternal(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                       float width, float size, const CAtlArray<CAtlString>& correctLines,
                                       const CAtlArray<CAtlString>& answerLines, const CAtlString& note);
    // The result block of the question at index of a results table: for
    // the one student of the table, or the class's answer histogram. 0
    // without drawing when the index is outside the question list.
    float DrawQuestionResults(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y, float width,
                              float size, bool classView, const CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                              const CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions, int index);
    // The small thumbnail of a question page: shadow (darker with an
    // icon), status icon, highlight and "Q" number. The fifth argument is
    // not read.
    CRect Draw80x60ThumbnailQuestion(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, Color shadow,
                                     bool highlight, unsigned int unused, unsigned int number,
                                     boost::shared_ptr<SDBitmap> icon);
    void DrawQuestionStatusIcon(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                const boost::shared_ptr<SDBitmap>& icon);
    void DrawQuestionNumber(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, unsigned int number);

    // --- Thumbnail ------------------------------------------------------------
    int GetThumbnailWidth() override;
    // Drawn when first asked for after the page was read.
    boost::shared_ptr<SDBitmap> GetThumbnail() { return UpToDateThumbnail(); }
    void SynchronizeThumbnailBitmap() override;
    void RequestThumbnailRedraw() override;
    // Where the small thumbnail goes inside a page-list cell.
    CRect Get80x60ThumbnailRect(CRect cell);
    // Renders the page for a box, keeping the page's proportions or not.
    void SynchronizeMultiSizeThumbnail(int width, int height, bool keepAspect);
    void SynchronizeMultiSizeThumbnailWithBackgroundColor(int width, int height, bool keepAspect);
    boost::shared_ptr<SDBitmap> GetMultiSizeThumbnail() { return m_pMultiSizeThumbnail; }
    void DeleteMultiSizeThumbnail() { m_pMultiSizeThumbnail.reset(); }
    // The multi-size thumbnail centred in rect.
    CRect GetMultiSizeThumbnailRect(CRect rect);
    void DrawAnnotationsOnThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, bool drawShade);
    // The small thumbnail in steps, as SynchronizeThumbnailBitmap draws it:
    // the bitmap (made or resized) with the background and protected layer,
    // each foreground object, the shade, and the page taking the bitmap.
    boost::shared_ptr<SDGraphicsContext> StartThumbnail(boost::shared_ptr<SDBitmap>& bitmap);
    void DrawThumbnailObject(const boost::shared_ptr<SDGraphicsContext>& context, ANNOTATION_ID id);
    void EndThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, bool drawShade);
    void TakeThumbnail(const boost::shared_ptr<SDBitmap>& bitmap);
    // Draws the whole page: background, protected layer, then the objects.
    void DrawPage(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                  IAnnotationPropertyRender* render) override;
    void DrawPageWithoutResultsPanel(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                     IAnnotationPropertyRender* render);
    // Writes the page, or only its background and protected layer, as an
    // image within the size; E_FAIL when nothing could be written.
    HRESULT SaveToImage(const COrvelFilePath& path, int maxWidth, int maxHeight, bool flag) override;
    HRESULT SaveProtectedLayerToImage(const COrvelFilePath& path, int maxWidth, int maxHeight, bool flag);

    // Draws the small thumbnail into a page-list cell with its shadow,
    // status icon, outline and page number; the rectangle used. The first
    // colour, the second rectangle and the second flag are not used.
    CRect Draw80x60Thumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect cell, Color unusedColour,
                             Color outline, bool drawOutline, CRect unusedRect, unsigned int pageNumber,
                             bool unusedFlag, boost::shared_ptr<SDBitmap> statusIcon);
    // The same with Windows colour values 0x00BBGGRR, made opaque.
    CRect Draw80x60Thumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect cell,
                             unsigned long unusedColour, unsigned long outline, bool drawOutline, CRect unusedRect,
                             unsigned int pageNumber, bool unusedFlag, boost::shared_ptr<SDBitmap> statusIcon);
    void DrawOutlinedPageNumber(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                unsigned int pageNumber);
    // The multi-size thumbnail centred in rect; background and frame are
    // Windows colour values, 0xFFFFFFFF for none.
    CRect DrawMultiSizeThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                 unsigned long background, unsigned long frame);
    // Renders the multi-size thumbnail first when there is none.
    void DrawThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool keepAspect,
                       bool dropShadow);

    // Whether the assessment of the page's quiz has a submission.
    bool HasResults();
    // The results table of the assessment that holds this page's question
    // (started latest when several do), for all students or the one with
    // that id, and the index of this page's question (-1 when absent).
    void AddPageToResultsTable(CAtlString studentId, CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                               CAtlArray<boost::shared_ptr<CQuestionAttributes>>& questions, int& questionIndex);
    // The object identifiers the gradebook lists under this page's
    // question (the part after a resource id's second colon).
    void GetQuestionAnnotaionGUIDs(CAtlArray<CAtlString>& ids);
    // Whether the student's answer differs from the correct one; false
    // when the question is not among the assessment's questions.
    bool IsWrongAnswer(const CAtlString& studentId);
    // The result block of the page for one student or the class; 0 without
    // drawing when the page has no results.
    float DrawQuestionMetadata(const CAtlString& studentId, const boost::shared_ptr<SDGraphicsContext>& context,
                               float x, float y, float width, float size, bool classView);
    // The question text with the correct choices and the student's own
    // marked; 0 on a cover page.
    float DrawPageAsStudyGuideText(const boost::shared_ptr<SDGraphicsContext>& context, float x, float y,
                                   float width, float size, const CAtlString& studentId);
    // The lines of the result block: correct-answer lines and, for the one
    // student of the table or for the class, answer lines.
    void MakeResultLines(const CAtlArray<boost::shared_ptr<tagSTUDENT>>& students,
                         const CQuestionAttributes& question, unsigned index, bool classView,
                         CAtlArray<CAtlString>& correctLines, CAtlArray<CAtlString>& answerLines);

    // Saves the page as a gallery item with its response metadata; the
    // page form's negative result, else 0.
    HRESULT SaveToGalleryItemFile(const COrvelFilePath& path) override;
    // The compact form; the question's support flag keeps its object kinds.
    HRESULT SavePresentationPageToGalleryItemFile(const COrvelFilePath& path);
    // Debugging displays of the page's snap targets.
    void DebugShowSnapTo(const boost::shared_ptr<SDGraphicsContext>& context) override;
    void DebugSaveSnapToPoints(const boost::shared_ptr<SDGraphicsContext>& context) override;

private:
    // Grows the height to hold that bottom with the margin below it, at
    // most the highest page; true on change.
    bool GrowPageHeightTo(int bottom);
    // A filled page form and a new scratch folder for a gallery item.
    boost::shared_ptr<CTemplateInfo> FilledForm();
    static COrvelDirectoryPath NewGalleryScratchFolder();
    HRESULT SaveStore(SDBackingStore& store, const COrvelFilePath& path);
    void FillThumbnailBackground(const boost::shared_ptr<SDGraphicsContext>& context, int boxWidth, int boxHeight,
                                 int fillWidth, int fillHeight);

public:

    // --- Object lists ---------------------------------------------------------
    void EmptyModel() override;
    void EmptyMasterList();
    ANNOTATION_ID AddToMasterList(CComPtr<IAnnotation4Base> object, bool newId) override;
    // An object coming onto the foreground at an index code of
    // AddToForeground or a position.
    struct CForegroundEntry {
        ANNOTATION_ID id;
        unsigned int index;
    };
    [[nodiscard]] HRESULT AddToForeground(ANNOTATION_ID id, unsigned int index);
    // One change of the foreground, made whole or not at all: the objects of
    // `on` go in, each at its index as AddToForeground places it, then those
    // of `off` leave. It takes room for what the page holds after it: what
    // goes off is counted off before what comes on, so a change that adds no
    // stroke points is never refused for room. A refusal is told.
    [[nodiscard]] HRESULT ExchangeInForeground(const CAtlArray<ANNOTATION_ID>& off,
                                               const std::vector<CForegroundEntry>& on);
    // What that exchange would answer; nothing is taken, a refusal is told.
    [[nodiscard]] HRESULT CheckExchange(const CAtlArray<ANNOTATION_ID>& off,
                                        const std::vector<CForegroundEntry>& on);
    // For each id in turn, as if each left the foreground before the next:
    // the index code that puts it back where it stood, on its side of the
    // tool boundary, once those after it are back (kAtToolBoundary for an
    // object absent from the foreground).
    std::vector<unsigned int> PlacesToComeBackTo(const CAtlArray<ANNOTATION_ID>& ids);
    // The foreground object leaves its place and comes in again at the
    // index, as AddToForeground places it; S_FALSE when it is not there.
    [[nodiscard]] HRESULT MoveInForeground(ANNOTATION_ID id, unsigned int index);
    void RemoveFromForeground(ANNOTATION_ID id);
    void RemoveFromForeground(IAnnotation4Base* object) override;
    void HoldAside(ANNOTATION_ID id) override;
    void GetHeldAsideAnnotations(CAnnotationArray& objects) override;
    [[nodiscard]] HRESULT PutBackHeld(ANNOTATION_ID id, unsigned int index);
    HRESULT UngroupForegroundAnnotation(ANNOTATION_ID group, CAtlArray<ANNOTATION_ID>& children,
                                        const POINTER_ID& pointer);
    void SwapAnnotations(CComPtr<IAnnotation4Base>& a, CComPtr<IAnnotation4Base>& b);
    // Puts the object in the place of the listed one; refused (and told)
    // when the page has no room for it once the listed one is gone.
    [[nodiscard]] HRESULT Substitute(ANNOTATION_ID id, CComPtr<IAnnotation4Base> object);
    // What Substitute would answer; nothing is taken, a refusal is told.
    [[nodiscard]] HRESULT CheckSubstitute(ANNOTATION_ID id, IAnnotation4Base* object);
    // Whether the page takes `now` in the place of `old` (null: nothing),
    // held where `old` is or by `holder`: room for it with `old` counted
    // off, only when that holder is on the page. `moved` (null: nothing)
    // leaves the page in the same change and is counted off too. Nothing
    // is taken; a refusal is told.
    [[nodiscard]] HRESULT CheckReplacement(IAnnotation4Base* old, IAnnotation4Base* now,
                                           IAnnotation4Base* holder = nullptr, IAnnotation4Base* moved = nullptr);
    // Whether the page takes both protected patterns (either may be null)
    // in the place of its own; nothing is taken, a refusal is told.
    [[nodiscard]] HRESULT CheckProtectedPatterns(IAnnotation4Base* nonRepeating, IAnnotation4Base* repeating);

    void GetAnnotationIDArray(CAtlArray<ANNOTATION_ID>& ids) override;
    // The foreground becomes the order: objects it leaves out go off, those
    // it names that were not there come on, as one exchange.
    [[nodiscard]] HRESULT ApplyAnnotationIDArray(const CAtlArray<ANNOTATION_ID>& order);
    // The same with each object on its side of the tool boundary: one on
    // the page keeps its side, one that comes back stands on the side it
    // left from (below, for one never on the page); each side keeps its
    // objects in the order's order.
    [[nodiscard]] HRESULT ApplyAnnotationIDArrayKeepingSides(const CAtlArray<ANNOTATION_ID>& order);
    // The same, but each object that `stood` lists stands on the side it
    // stood on there: the first `below` of `stood` under the boundary, the
    // rest above. What an undo or a redo gives back: the sides as the step
    // found or left them.
    [[nodiscard]] HRESULT ApplyAnnotationIDArrayKeepingSides(const CAtlArray<ANNOTATION_ID>& order,
                                                             const CAtlArray<ANNOTATION_ID>& stood, int below);
    // How many foreground objects stand below the tool boundary.
    int GetToolBoundary() const { return m_nLowerLayerCount; }
    void MergeForegroundAnnotations(const CAtlArray<ANNOTATION_ID>& replaced,
                                    CAtlArray<ANNOTATION_ID>& target) override;
    void GetOrderingNumberArray(CAtlArray<ANNOTATION_ID>& ids) override;

    CComPtr<IAnnotation4Base> FindInMasterList(ANNOTATION_ID id) override;
    CComPtr<IAnnotation4Base> AnnotationForGUID(CAtlString guid) override;
    bool HoldsObjectOfKind(ANNOTATION_TYPE kind) const override { return m_MasterList.HoldsKind(kind); }
    unsigned GetForegroundAnnotationCount() override;
    CComPtr<IAnnotation4Base> GetForegroundAnnotationByIndex(unsigned index) override;
    int GetForegroundAnnotationIndex(IAnnotation4Base* object) override;
    int GetForegroundAnnotationIndex(ANNOTATION_ID id) override;
    int GetForegroundAnnotationIndex2(ANNOTATION_ID id) override;
    bool IsInForegroundList(ANNOTATION_ID id) override;
    // The foreground objects an eraser's area may reach, each once, in no
    // set order: all but the strokes that say it cannot reach them.
    void GetObjectsTheEraserMayReach(const CEraseReachIndex::CArea& area, std::vector<ANNOTATION_ID>& ids);
    // Whether the object, or the group, table or question holding it, lies
    // in the foreground, or a protected pattern is or holds it.
    bool IsOnPage(IAnnotation4Base* object);
    void GetAnnotationArray(CAnnotationArray& objects) override;
    void GetAllAnnotations(CAtlArray<CComPtr<IAnnotation4Base>>& objects) override;

    [[nodiscard]] HRESULT SetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> object);
    [[nodiscard]] HRESULT SetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> object);
    CComPtr<IAnnotation4Base> GetProtectedNonRepeatingPattern() override;
    CComPtr<IAnnotation4Base> GetProtectedRepeatingPattern() override;
    [[nodiscard]] HRESULT MoveAnnotationsToProtectedLayer();

    bool IsActiveDownloadOnPage() override;
    bool IsDownloadCancelConfirmationRequired() override;
    bool CancelDownloadsIfNecessary() override;
    bool HandleDownloadCancellationConfirmation() override;
    bool HandleRedoDownload() override;
    void ClearDownloadAnnotations(bool remove) override;

    bool IsItemInk(CComPtr<IAnnotation4Base> object);
    bool IsItemLocked(ANNOTATION_ID id);
    bool IsEmpty(bool countLocked, bool countProtected, bool countBackground) override;
    bool IsInked() override;
    bool Has3DObject() override;
    bool HasFlashOrVideo() override;

    // --- Hit-testing, snapping, links -------------------------------------------
    CComPtr<IAnnotation4Base> GetForegroundAnnotationByPoint(PointF point, float tolerance,
                                                             unsigned long long options, HITTEST* hit,
                                                             const CAtlArray<ANNOTATION_ID>* excluded) override;
    CComPtr<IAnnotation4Base> GetForegroundAnnotationByPoint(PointF point, float tolerance,
                                                             unsigned long long options, HITTEST* hit,
                                                             ANNOTATION_TYPE kind,
                                                             const CAtlArray<ANNOTATION_ID>* excluded) override;
    CComPtr<IAnnotation4Base> GetForegroundAnnotationByPosition(PointF point, float unused,
                                                                ANNOTATION_TYPE kind) override;
    bool SnapObject(ANNOTATION_ID id, PointF point, const char* hint, PointF& snapped, ANNOTATION_ID& target);
    CRect GetLinkRedrawRect(CComPtr<IAnnotation4Base> object, float zoom) override;
    bool HasAnnotationWithLinkOnPage(float zoom) override;
    bool IsPageLinkOnPage(PAGE_ID page) override;
    bool IsAttachmentLinkOnPage(CAtlArray<CAtlString>& names) override;
    CPageSnap& GetPageSnap() { return m_PageSnap; }

    // --- Page form ----------------------------------------------------------------
    [[nodiscard]] HRESULT ReadPageFromTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form);
    void FillTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form);
    HRESULT GetTemplateInfoFromPage(boost::shared_ptr<CTemplateInfo>* form) override;
    HRESULT WritePageToXML(IORVELXMLWriter* writer, XSAVE mode, long pageNumber) override;
    HRESULT ReadPageFromXML(TiXmlElement* element);
    HRESULT ReadPageFrom_QVK_or_FSK_File(TiXmlElement* element);
    void ReparentAnnotations();
    void ConnectAnnotations();

    // --- Backup -------------------------------------------------------------------
    void BackupModel() override;
    [[nodiscard]] HRESULT RestoreModel();
    [[nodiscard]] HRESULT RestoreDelta();
    void AddAnnotationsToBackupList() override;
    ANNOTATION_ID AddToBackupMasterList(CComPtr<IAnnotation4Base> object) override;
    HRESULT AddToBackupForeground(ANNOTATION_ID id) override;

private:
    // The interface's doors are these.
    HRESULT DoorPutBackHeld(ANNOTATION_ID id, unsigned int index) override { return PutBackHeld(id, index); }
    bool DoorSetNewPageGuid(const wchar_t* guid) override { return setNewPageGuid(guid); }
    HRESULT DoorMoveAnnotationsToProtectedLayer() override { return MoveAnnotationsToProtectedLayer(); }
    bool DoorSetBackgroundBrush(const SDBrushConfigure& brush) override { return SetBackgroundBrush(brush); }
    bool DoorSetPageScript(CAtlString script) override { return SetPageScript(script); }
    HRESULT DoorRestoreModel() override { return RestoreModel(); }
    HRESULT DoorRestoreDelta() override { return RestoreDelta(); }
    bool DoorSetPageTheme(boost::shared_ptr<CFoliosetTheme> theme) override { return SetPageTheme(theme); }
    bool DoorSetThemeDesignPageFlag(bool flag) override { return SetThemeDesignPageFlag(flag); }
    HRESULT DoorSetProtectedNonRepeatingPattern(CComPtr<IAnnotation4Base> object) override
    {
        return SetProtectedNonRepeatingPattern(object);
    }
    HRESULT DoorSetProtectedRepeatingPattern(CComPtr<IAnnotation4Base> object) override
    {
        return SetProtectedRepeatingPattern(object);
    }
    HRESULT DoorAddToForeground(ANNOTATION_ID id, unsigned int index) override { return AddToForeground(id, index); }
    HRESULT DoorReadPageFromTemplateInfo(const boost::shared_ptr<CTemplateInfo>& form) override
    {
        return ReadPageFromTemplateInfo(form);
    }
    bool DoorSetMixedRealityMode(bool on) override { return SetMixedRealityMode(on); }
    bool DoorSetAsMixedRealityHotSpot() override { return SetAsMixedRealityHotSpot(); }

private:
    typedef CPageMasterList::Map CMasterList;
    typedef CPageGuidMap::Map CGuidMap;

    CFoliosetNotifier* Notifier();
    void NotePageChanged() { m_Changes.Note(CPageChanges::Kind::Page); }
    // Tells the document that the page refused a change.
    void Refused(HRESULT why);
    // Weighs an exchange of the foreground: S_OK, or why not (told); takes
    // the room when asked to.
    HRESULT WeighExchange(const CAtlArray<ANNOTATION_ID>& off, const std::vector<CForegroundEntry>& on, bool take);
    // Puts a listed object into the foreground at the index, room taken.
    void PlaceInForeground(ANNOTATION_ID id, unsigned int index);
    // Takes the object off the foreground, its room left as counted; false
    // when it was not there.
    bool TakeOffForeground(ANNOTATION_ID id);
    // Takes room for strokes coming on beside those leaving: S_OK, or why
    // not (kKeptAsStored, kStrokeTooLong, kPageFull), told. The object the
    // change is for, when it came straight on an object: an object not on
    // the page is not counted.
    HRESULT TakeRoom(size_t adding, size_t leaving, size_t longest, IAnnotation4Base* subject = nullptr);
    // Whether the strokes coming on fit beside those leaving, nothing taken:
    // S_OK, kStrokeTooLong or kPageFull, told.
    HRESULT RoomFor(size_t adding, size_t leaving, size_t longest);
    // Takes room for a protected pattern in the place of another.
    HRESULT TakeRoomForPattern(IAnnotation4Base* coming, IAnnotation4Base* leaving);
    // Every object the page's holders hold in their cells or among their
    // members, at any depth, and its protected patterns with what they hold.
    const std::set<IAnnotation4Base*>& HeldOnPage();
    // Lists again, under their ids, the members of a holder brought back
    // whose ids the page no longer lists (the page was emptied since), so
    // that the page hears their changes.
    void RelistMembers(IAnnotation4Base* holder);
    // The listed object at `id` is now `now`, whichever route put it there.
    void ListedObjectReplaced(ANNOTATION_ID id, IAnnotation4Base* now);
    void UpdateThemeController();
    void RemoveFromAllUsersSelection(ANNOTATION_ID id);
    // The page's selection of all users, through the document's page list
    // controller; null when any link is missing.
    boost::shared_ptr<INotePageSelection> AllUsersSelection();
    static bool FindGuidOfId(const CGuidMap& map, ANNOTATION_ID id, CAtlString& guid);
    void PlaceReadObject(ANNOTATION_ID id, ANNOTATION_TYPE type);
    void ReadResponsePanel(IAnnotation4Base* object, bool& holdsPanel);
    HRESULT ApplyOrder(const CAtlArray<ANNOTATION_ID>& order, bool keepSides,
                       const CAtlArray<ANNOTATION_ID>& stood = CAtlArray<ANNOTATION_ID>(), int below = 0);
    // Puts the order's objects of the lower side of the tool boundary first,
    // each side in the order's order, as ApplyAnnotationIDArrayKeepingSides
    // sides them; answers how many stand below.
    int KeepSides(CAtlArray<ANNOTATION_ID>& order, const CAtlArray<ANNOTATION_ID>& stood, int below) const;
    // Notes the side of the tool boundary an object leaves the foreground from.
    void NoteSideLeft(ANNOTATION_ID id, bool below);
    // The next growing asks every object.
    void ForgetBottoms();
    // A page being read: the next growing asks only the objects read.
    void StartReadBottoms();
    void NoteReadBottom(IAnnotation4Base* object);
    // Whether the response graph names this page a quiz's cover page.
    bool IsQuizCoverPage() const;
    void ReadResponseObject(IAnnotation4Base* object, bool coverPage);
    void CompleteQuestion(const CTemplateInfo& form);

    // What reading a page form learnt of its question text.
    struct CQuestionRead {
        CQuestionRead() : seen(false), answerTop(0) {}
        bool seen;
        CAtlStringA format;
        float answerTop;
    };

    // Reads the foreground it draws from.
    friend class CSlicedThumbnail;
    friend class CSlicedPageImage;
    void DrawThumbnailProtectedLayer(const boost::shared_ptr<SDGraphicsContext>& context);
    boost::shared_ptr<SDBitmap> m_pThumbnail;
    int m_nThumbnailWidth;
    // A page read from a file draws its thumbnail when it is first shown,
    // so opening a long lesson draws none of them.
    bool m_bThumbnailPending = false;
    void DeferThumbnail();
    const boost::shared_ptr<SDBitmap>& UpToDateThumbnail();
    boost::shared_ptr<SDBitmap> m_pMultiSizeThumbnail;
    int m_nMultiSizeThumbnailWidth;
    int m_nMultiSizeThumbnailHeight;
    // The screen shade shows on the multi-size thumbnail being rendered.
    bool m_bMultiSizeShade = false;
    CForegroundList m_ForegroundList;
    int m_nLowerLayerCount;
    CAtlArray<ANNOTATION_ID> m_OrderingNumberArray;
    CPageMasterList m_MasterList;
    CPageGuidMap m_GuidMap;
    CMasterList m_BackupMasterList;
    CGuidMap m_BackupGuidMap;
    CAtlArray<ANNOTATION_ID> m_BackupForegroundList;
    int m_nBackupLowerLayerCount;
    CAtlString m_strPageGuid;
    boost::shared_ptr<CQuestion> m_pQuestion;
    CTallixPageAttr m_TallixPageAttr;
    PAGE_ID m_PageId;
    IFoliosetDocument* m_pDoc;
    CRect m_rcScreenCurtain;
    CRect m_rcLastShade;
    CRect m_rcOldShade;
    ULONG m_nShadeType;
    CPageSnap m_PageSnap;
    int m_nPageHeight;
    // The objects whose bottoms the height has not yet been grown to.
    std::vector<ANNOTATION_ID> m_UngrownObjects;
    // The lowest bottom of the objects read since the last growing.
    int m_nReadBottom = INT_MIN;
    // The object read whose bottom that is: when it moves, the objects
    // read are asked again.
    ANNOTATION_ID m_nReadBottomId = -1;
    // A new page holds nothing to grow to.
    bool m_bBottomsUnknown = false;
    CPageChanges m_Changes;
    CPagePointBudget m_PointBudget;
    // Objects taken off while dragged, their room kept.
    std::set<ANNOTATION_ID> m_HeldAside;
    // Objects that last left the foreground from above the tool boundary.
    std::set<ANNOTATION_ID> m_LeftFromAbove;
    // What HeldOnPage answers, as the page's changes stood at the revision.
    std::set<IAnnotation4Base*> m_HeldOnPage;
    uint64_t m_nHeldRevision = 0;
    bool m_bHeldKnown = false;
    bool m_bKeptAsStored = false;
    CAtlString m_strPageName;
    CAtlString m_strInitialName;
    CComPtr<IAnnotation4Base> m_pProtectedNonRepeatingPattern;
    CComPtr<IAnnotation4Base> m_pProtectedRepeatingPattern;
    CAtlString m_strPageScript;
    boost::shared_ptr<CFoliosetTheme> m_pPageTheme;
    bool m_bThemeDesignPage;
    bool m_bMixedRealityMode;
    SDBrushConfigure m_BackgroundBrush;
    boost::shared_ptr<CMixedRealityHotspot> m_pMixedRealityHotspots;
    CQuestionRead m_QuestionRead;
};
