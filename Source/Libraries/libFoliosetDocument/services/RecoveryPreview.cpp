#include "RecoveryPreview.h"

#include <sys/stat.h>

#include <atomic>

#include "IAnnotation4Base.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "PageObjectProperties.h"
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
    default:
        return false;
    }
}

} // namespace

bool CRecoveryPreview::Placed::operator==(const Placed& other) const
{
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

HRESULT CRecoveryPreview::Write(const PAGE_ID& page, const boost::shared_ptr<INotePageModel>& model,
                                const boost::shared_ptr<INotePageController>& controller, const COrvelFilePath& file)
{
    if (!model)
        return E_POINTER;
    if (!g_drawing)
        return S_OK;
    Look look;
    const bool keepable = controller && LookOf(*model, look);
    Stamp stamp;
    if (m_bKept && keepable && page == m_Page && m_pModel.lock() == model && m_pController.lock() == controller &&
        (m_bWatched || !controller->IsDirty()) && look == m_Look && StampOf(file, stamp) && stamp == m_Stamp)
        return S_OK;

    m_bKept = false;
    const HRESULT drawn = model->SaveToImage(file, 200, 200, true);
    // Unwatched, a page with changes not yet written may change again
    // unseen: it is drawn each time until its file is written.
    if (FAILED(drawn) || !keepable || (!m_bWatched && controller->IsDirty()) || !StampOf(file, m_Stamp))
        return drawn;
    m_bKept = true;
    m_Page = page;
    m_pModel = model;
    m_pController = controller;
    m_Look = std::move(look);
    return drawn;
}

void CRecoveryPreview::PageMayHaveChanged(const PAGE_ID& page)
{
    if (m_bKept && page == m_Page)
        m_bKept = false;
}
