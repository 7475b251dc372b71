/*
 * Keeps a page's picture in a file up to date, drawing at once or one slice per timer turn. A
 * drawing made either way ends in Drawn, which remembers the page, its model and controller, its
 * look and the file's stamp. IsKept compares all of these at the next write to decide whether the
 * file can stay, and PageMayHaveChanged makes them void. A drawing in slices lives in m_pSliced:
 * WriteInSlices sets it up, DrawNextSlice carries it on and EndSlices takes it away, recording it
 * when it is done.
 */
#include "RecoveryPreview.h"

#include <sys/stat.h>

#include <atomic>

#include <QTimer>

#include "CrashRecovery.h"
#include "IAnnotation4Base.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "InputActivity.h"
#include "NotePageModel.h"
#include "PageObjectProperties.h"
#include "SlicedPageImage.h"
#include "brushconfig.h"

namespace {

std::atomic<bool> g_drawing{true};

// Kinds drawn from what they keep alone: the same object state gives the
// same pixels in a preview.
bool DrawsFromItsStateAlone(ANNOTATION_TYPE type)
{
    switch (type) {
    case ANNOTATION_TEXT:
    case ANNOTATION_PEN:
    case ANNOTATION_SHAPE:
    case ANNOTATION_STRAIGHTLINE:
    case ANNOTATION_RASTERIMAGE:
    case ANNOTATION_HILIGHTER:
    case ANNOTATION_FANCYPEN:
    case ANNOTATION_CURVELINE:
    case ANNOTATION_CALLIGRAPHIC:
        return true;
    // A kind not listed makes the whole page unkeepable, so a new kind is drawn anew at each write
    // until it is added above.
    default:
        return false;
    }
}

} // namespace

CRecoveryPreview::CRecoveryPreview() = default;

// Defined here, where QTimer and CSlicedPageImage are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
CRecoveryPreview::~CRecoveryPreview() = default;

bool CRecoveryPreview::Placed::operator==(const Placed& other) const
{
    // The id is compared besides the address, because a new object may be given the address of a
    // deleted one. Positions are compared exactly, so the smallest move counts as a change.
    return object == other.object && id == other.id && type == other.type && x == other.x && y == other.y && width == other.width &&
           height == other.height;
}

bool CRecoveryPreview::Look::operator==(const Look& other) const
{
    return height == other.height && background == other.background && objects == other.objects;
}

bool CRecoveryPreview::Stamp::operator==(const Stamp& other) const
{
    return inode == other.inode && size == other.size && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

bool CRecoveryPreview::LookOf(INotePageModel& model, Look& look)
{
    look.height = model.GetPageHeight();
    look.background = int(model.GetBackgroundBrush().GetActiveBrushType());
    auto add = [&look](IAnnotation4Base* object) {
        // An empty slot draws nothing and does not stop the page from being kept.
        if (!object)
            return true;
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        if (!DrawsFromItsStateAlone(type))
            return false;
        RectF place;
        object->get_RawPosition(&place);
        look.objects.push_back({object, PageObjects::IdOf(object), type, place.X, place.Y, place.Width, place.Height});
        return true;
    };
    const unsigned count = model.GetForegroundAnnotationCount();
    // Two more for the patterns added after the loop: 10 objects on the page reserve room for 12.
    look.objects.reserve(count + 2);
    for (unsigned i = 0; i < count; ++i)
        if (!add(model.GetForegroundAnnotationByIndex(i)))
            return false;
    return add(model.GetProtectedNonRepeatingPattern()) && add(model.GetProtectedRepeatingPattern());
}

bool CRecoveryPreview::StampOf(const COrvelFilePath& file, Stamp& stamp)
{
    struct stat info;
    if (::stat(file.GetFilePathStringA_UTF8().GetString(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    return true;
}

void CRecoveryPreview::SetDrawing(bool drawing)
{
    g_drawing = drawing;
}

bool CRecoveryPreview::IsKept(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                              const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file,
                              Look& look, bool& keepable) const
{
    // Taken even when nothing is kept, since Write passes the look on to Drawn after its drawing.
    // Without a controller there is no changed flag to ask, so the page is not keepable.
    keepable = controller && LookOf(*model, look);
    Stamp stamp;
    // A model or controller that has died locks to null and so never matches the living one given.
    // The stamp comes last, so the file is looked up only when all else agrees; a file removed or
    // replaced since fails there.
    return m_bKept && keepable && page == m_Page && m_pModel.lock() == model && m_pController.lock() == controller &&
           (m_bWatched || !controller->IsDirty()) && look == m_Look && StampOf(file, stamp) && stamp == m_Stamp;
}

void CRecoveryPreview::Drawn(HRESULT drawn, const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                             const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file,
                             bool keepable, Look look)
{
    // Unwatched, a page with changes not yet written may change again
    // unseen: it is drawn each time until its file is written.
    if (FAILED(drawn) || !keepable || (!m_bWatched && controller->IsDirty()) || !StampOf(file, m_Stamp))
        return;
    m_bKept = true;
    m_Page = page;
    m_pModel = model;
    m_pController = controller;
    m_Look = std::move(look);
}

HRESULT CRecoveryPreview::Write(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                                const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file)
{
    // Comes before the early returns, so a drawing in slices is ended even when this call draws
    // nothing.
    EndSlices();
    if (!model)
        return E_POINTER;
    if (!g_drawing)
        return S_OK;
    Look look;
    bool keepable = false;
    if (IsKept(page, model, controller, file, look, keepable))
        return S_OK;

    // Cleared before drawing, as the file may be overwritten from here on; it stays cleared if
    // Drawn finds the result cannot be kept.
    m_bKept = false;
    const HRESULT drawn = model->SaveToImage(file, 200, 200, true);
    Drawn(drawn, page, model, controller, file, keepable, std::move(look));
    return drawn;
}

HRESULT CRecoveryPreview::WriteInSlices(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                                        const boost::shared_ptr<INotePageController>& controller,
                                        const COrvelFilePath& file, std::function<void(HRESULT)> failed)
{
    boost::shared_ptr<CNotePageModel> drawable = boost::dynamic_pointer_cast<CNotePageModel>(model);
    // On this way a failure is in the returned value alone; `failed` is not called.
    if (!drawable || !g_drawing)
        return Write(page, model, controller, file);
    // The drawing under way goes on: it begins again itself should the
    // page have changed.
    if (m_pSliced && !m_bSlicedMayHaveChanged && m_pSliced->Page() == drawable && page == m_SlicedPage &&
        m_pSlicedController.lock() == controller &&
        m_pSliced->File().GetFilePathString() == file.GetFilePathString()) {
        // The newest caller's callback replaces the earlier one, which will not hear of this
        // drawing.
        m_SlicedFailed = std::move(failed);
        return S_OK;
    }
    EndSlices();
    // The page's look is taken once the last slice is drawn; here only to
    // find a drawing kept.
    Look look;
    bool keepable = false;
    // m_bKept is asked first to spare listing the page's objects when nothing is kept.
    if (m_bKept && IsKept(page, model, controller, file, look, keepable))
        return S_OK;
    m_bKept = false;
    m_pSliced.reset(new CSlicedPageImage(drawable, file, 200, 200, true));
    m_SlicedPage = page;
    m_bSlicedMayHaveChanged = false;
    m_pSlicedController = controller;
    m_SlicedFailed = std::move(failed);
    if (!m_pSliceTimer) {
        m_pSliceTimer.reset(new QTimer());
        m_pSliceTimer->setSingleShot(true);
        QObject::connect(m_pSliceTimer.get(), &QTimer::timeout, [this] { DrawNextSlice(); });
    }
    // The first slice waits for the input to rest too.
    m_pSliceTimer->start(0);
    return S_OK;
}

void CRecoveryPreview::DrawNextSlice()
{
    if (!m_pSliced)
        return;
    // Her stroke is never kept waiting by a slice: each waits until her
    // input has rested a moment.
    const qint64 wait = InputActivity::instance().waitMs(CCrashRecovery::kSliceAfterInputMs);
    // The timer is set again for just the rest still missing: with 40 ms to go it fires in about
    // 40 ms and asks anew, since input may have come meanwhile.
    if (wait > 0) {
        m_pSliceTimer->start(int(wait));
        return;
    }
    // One slice per timer turn, so that the event loop can handle input before the next.
    if (m_pSliced->DrawSlice(CCrashRecovery::kSliceMs))
        EndSlices();
    else
        m_pSliceTimer->start(0);
}

void CRecoveryPreview::Finish()
{
    if (!m_pSliced)
        return;
    // Draws what is left without waiting for the input to rest; EndSlices then finds it done and
    // records it.
    m_pSliced->Finish();
    EndSlices();
}

void CRecoveryPreview::Drop()
{
    // Reset first, so that EndSlices has no drawing to record and calls no callback, but still
    // stops the timer and clears the rest.
    m_pSliced.reset();
    EndSlices();
}

// A finished drawing is kept as a drawing at once is; one not finished is
// dropped.
void CRecoveryPreview::EndSlices()
{
    if (m_pSliceTimer)
        m_pSliceTimer->stop();
    // Both are moved to locals before anything is called: `failed` may start another drawing,
    // which must find these members free and not be wiped afterwards.
    const std::unique_ptr<CSlicedPageImage> sliced = std::move(m_pSliced);
    const std::function<void(HRESULT)> failed = std::move(m_SlicedFailed);
    // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
    m_SlicedFailed = nullptr;
    if (!sliced || !sliced->IsDone())
        return;
    const boost::shared_ptr<INotePageModel> model = sliced->Page();
    const boost::shared_ptr<INotePageController> controller = m_pSlicedController.lock();
    Look look;
    // The last slice drew the page as it is now, unless a change the page
    // does not note came meanwhile.
    const bool keepable = !m_bSlicedMayHaveChanged && controller && LookOf(*model, look);
    Drawn(sliced->Result(), m_SlicedPage, model, controller, sliced->File(), keepable, std::move(look));
    if (FAILED(sliced->Result()) && failed)
        failed(sliced->Result());
}

void CRecoveryPreview::PageMayHaveChanged(const PAGE_ID& page)
{
    // The file itself stays; only the claim that it shows the page is withdrawn, so the next write
    // draws again.
    if (m_bKept && page == m_Page)
        m_bKept = false;
    // Told at the next write, which draws the page again.
    if (m_pSliced && page == m_SlicedPage)
        m_bSlicedMayHaveChanged = true;
}
