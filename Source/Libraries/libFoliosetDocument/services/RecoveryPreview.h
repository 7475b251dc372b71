// The recovery folder's preview of the first page: drawn into its file when
// the page may look different from the last drawing, kept otherwise, since
// drawing a full page is most of a manifest write. A very full page is drawn
// a slice at a time while the teacher rests, so that it never holds her
// next stroke.
#pragma once

#include <sys/types.h>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "AnnotationTypes.h"
#include "DocumentTypes.h"
#include "orvelfileutils.h"

class CSlicedPageImage;
class IAnnotation4Base;
class INotePageController;
class INotePageModel;
class QTimer;

class CRecoveryPreview
{
public:
    CRecoveryPreview();
    ~CRecoveryPreview();
    CRecoveryPreview(const CRecoveryPreview&) = delete;
    CRecoveryPreview& operator=(const CRecoveryPreview&) = delete;

    // Draws the page into the file with SaveToImage(file, 200, 200, true)
    // unless the file still holds the drawing of this page as it is now;
    // returns what the drawing returned (0 when kept). A drawing in slices
    // still under way is dropped.
    HRESULT Write(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                  const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file);
    // The same picture, drawn a slice at a time between turns of the event
    // loop, each slice waiting while the teacher gives input; the file is
    // written once the last slice is drawn, and `failed` hears a drawing
    // that failed. Answers 0 (or what a drawing at once answered, for a
    // page the slices cannot draw).
    HRESULT WriteInSlices(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                          const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file,
                          std::function<void(HRESULT)> failed);
    // Whether a drawing in slices is under way.
    bool IsDrawing() const { return m_pSliced != nullptr; }
    // A drawing in slices under way is finished now.
    void Finish();
    // A drawing in slices under way is dropped, its file left as it is.
    void Drop();
    // The page changed, or its file was written (which clears its changed
    // flag, so that what changed before is not known any more).
    void PageMayHaveChanged(const PAGE_ID& page);
    // The caller tells of every change (PageMayHaveChanged): a page with
    // changes not yet in its file may be kept too.
    void WatchChanges() { m_bWatched = true; }
    // Whether any preview is drawn in this process (on by default); a
    // process that only opens and saves lessons, never showing them, may do
    // without, its lessons then carrying no "preview.png" of their own.
    static void SetDrawing(bool drawing);

private:
    // What tells one drawing of a page from another, besides the page's
    // changed flag: a change that skips that flag still shows here when it
    // adds, removes, reorders or moves objects.
    struct Placed {
        const IAnnotation4Base* object;
        ANNOTATION_ID id;
        ANNOTATION_TYPE type;
        float x, y, width, height;
        bool operator==(const Placed& other) const;
    };
    struct Look {
        int height = 0;
        int background = 0;
        std::vector<Placed> objects;
        bool operator==(const Look& other) const;
    };
    struct Stamp {
        ino_t inode = 0;
        off_t size = 0;
        timespec modified = {0, 0};
        bool operator==(const Stamp& other) const;
    };

    // False for a page holding anything whose drawing depends on more than
    // what the page keeps (media, web content, tools, animations).
    static bool LookOf(INotePageModel& model, Look& look);
    static bool StampOf(const COrvelFilePath& file, Stamp& stamp);
    // Whether the file still holds the drawing of the page as it is now;
    // `look` gets the page's look, `keepable` whether it can be kept.
    bool IsKept(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file, Look& look,
                bool& keepable) const;
    // A drawing of the page ended with `drawn`: kept when it can be.
    void Drawn(HRESULT drawn, const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
               const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file, bool keepable,
               Look look);
    void DrawNextSlice();
    void EndSlices();

    bool m_bKept = false;
    bool m_bWatched = false;
    PAGE_ID m_Page;
    boost::weak_ptr<INotePageModel> m_pModel;
    boost::weak_ptr<INotePageController> m_pController;
    Look m_Look;
    Stamp m_Stamp;

    // The drawing in slices under way, of that page.
    std::unique_ptr<CSlicedPageImage> m_pSliced;
    PAGE_ID m_SlicedPage;
    // Whether the page may have changed since the drawing began.
    bool m_bSlicedMayHaveChanged = false;
    boost::weak_ptr<INotePageController> m_pSlicedController;
    std::function<void(HRESULT)> m_SlicedFailed;
    std::unique_ptr<QTimer> m_pSliceTimer;
};
