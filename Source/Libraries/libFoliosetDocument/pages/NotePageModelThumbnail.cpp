// Rendering a page into its thumbnails and into image files.
#include "ICrashRecovery.h"
#include "NotePageModel.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include "AnnotationArray.h"
#include "AnnotationTypes.h"
#include "DrawPageHelper.h"
#include "IFoliosetAssessmentXml.h"
#include "IFoliosetDocument.h"
#include "IFoliosetRdf.h"
#include "IPageListModel.h"
#include "TemplateInfo.h"
#include "AnnProp.h"
#include "annotationhelper.h"
#include "DirectoryManipulator.h"
#include "orvelfileutils.h"
#include "DrawTextHelper.h"
#include "CLayoutManager.h"
#include "RectangleDropShadow.h"
#include "SDFont.h"
#include "SDMatrix.h"
#include "SDPen.h"
#include "SDStringFormat.h"
#include "IAnnotation4Base.h"
#include "MathUtilities.h"
#include "SDBackingStore.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "SDSolidBrush.h"

namespace {

// Pixel height of the small thumbnails. Ten times this, 600, also serves as the page height when a
// page has none.
const int kSmallHeight = 60;

// Tells DrawMultiSizeThumbnail to skip a fill or frame. A Windows colour value has a zero top
// byte, so no real colour equals it.
const unsigned long kNoColour = 0xFFFFFFFFul;

// The opaque colour of a Windows colour value 0x00BBGGRR.
Color Opaque(unsigned long colorref)
{
    // Swaps red and blue and sets full alpha: 0x00112233, with red 0x33, becomes 0xFF332211.
    return Color(0xFF000000u | ((colorref & 0xFFu) << 16) | (colorref & 0xFF00u) | ((colorref >> 16) & 0xFFu));
}

RectF ToRectF(const CRect& rect)
{
    return RectF(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.Width()),
                 static_cast<float>(rect.Height()));
}

} // namespace

// The box is what the brush is fitted to, and the fill size is the area painted; the two may
// differ. Both are in bitmap pixels, so callers must call this before they scale the context to
// page units. If there is no brush, whatever lies beneath shows through.
void CNotePageModel::FillThumbnailBackground(const boost::shared_ptr<SDGraphicsContext>& context, int boxWidth,
                                             int boxHeight, int fillWidth, int fillHeight)
{
    m_BackgroundBrush.SetBoundingBox(RectF(0, 0, static_cast<float>(boxWidth), static_cast<float>(boxHeight)));
    boost::shared_ptr<SDBrush> brush(
        m_BackgroundBrush.GetBrushForThumbnail(255, true, kPageWidth, m_nPageHeight, nullptr));
    if (brush)
        context->FillRectangle(brush.get(), 0, 0, fillWidth, fillHeight);
}

namespace {

// Gives the bitmap an opaque white base. A reused bitmap still holds its previous picture, and the
// background brush may be absent.
void RenderBackground(const boost::shared_ptr<SDGraphicsContext>& context, int width, int height)
{
    SDSolidBrush white(Color(0xFFFFFFFF));
    context->FillRectangle(&white, 0, 0, width, height);
}

} // namespace

namespace {

int ThumbnailHeightBase(int pageHeight)
{
    // Keeps the divisions by page height in the callers away from zero and negative values.
    return pageHeight > 0 ? pageHeight : kSmallHeight * 10;
}

// A very tall page would otherwise get a thumbnail no pixel wide.
int ThumbnailWidthFor(int pageHeight)
{
    // The width shrinks as the page grows at fixed thumbnail height: 600 gives 80 pixels, 1200
    // gives 40. Above 48000 the integer division yields 0, which the lower bound lifts to 1.
    return std::max(1, 48000 / ThumbnailHeightBase(pageHeight));
}

} // namespace

// Postpones the rendering but sets the width at once, because Get80x60ThumbnailRect lays out cells
// from that width before any bitmap has been drawn.
void CNotePageModel::DeferThumbnail()
{
    m_nThumbnailWidth = ThumbnailWidthFor(m_nPageHeight);
    m_bThumbnailPending = true;
}

// Renders on first demand after DeferThumbnail; TakeThumbnail clears the flag, so further calls
// return the same bitmap. The reference is to the member itself and follows later renderings.
const boost::shared_ptr<SDBitmap>& CNotePageModel::UpToDateThumbnail()
{
    if (m_bThumbnailPending)
        SynchronizeThumbnailBitmap();
    return m_pThumbnail;
}

// Background and protected layer come first, then the objects in list order, so that later ones
// cover earlier ones, and the shade last. StartThumbnail may swap the local bitmap for a new one,
// so the member must be set again through TakeThumbnail.
void CNotePageModel::SynchronizeThumbnailBitmap()
{
    boost::shared_ptr<SDBitmap> bitmap = m_pThumbnail;
    boost::shared_ptr<SDGraphicsContext> context = StartThumbnail(bitmap);
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        DrawThumbnailObject(context, m_ForegroundList[i]);
    EndThumbnail(context, true);
    // Lets go of the context before the bitmap is handed over as the finished thumbnail.
    context.reset();
    TakeThumbnail(bitmap);
}

// Hands back a context already scaled to page units with the background and protected layer drawn,
// so objects can be drawn at their page coordinates. The bitmap parameter works both ways: a
// fitting one is reused, otherwise it is replaced.
boost::shared_ptr<SDGraphicsContext> CNotePageModel::StartThumbnail(boost::shared_ptr<SDBitmap>& bitmap)
{
    const int height = ThumbnailHeightBase(m_nPageHeight);
    // Pixels per page unit, 60 divided by the height: 0.1 for a page of 600, 0.05 for one of 1200.
    const float s = 600.0f / static_cast<float>(height) / 10.0f;
    const int width = ThumbnailWidthFor(m_nPageHeight);
    // Comparing the width is enough, since these bitmaps are all created with the same height.
    if (!bitmap || static_cast<int>(bitmap->GetWidth()) != width)
        bitmap.reset(new SDBitmap(width, kSmallHeight));
    boost::shared_ptr<SDGraphicsContext> context(new SDGraphicsContext(boost::shared_ptr<SDImage>(bitmap)));
    RenderBackground(context, width, kSmallHeight);
    FillThumbnailBackground(context, width, kSmallHeight, kPageWidth / 10, kSmallHeight);
    // Shrinks the page slightly to leave a margin. For a height of 600, s is 0.1 and the scale is
    // 0.1 * 580 / 600, about 0.0967, so the page takes 58 of the 60 rows. The offset below is in
    // page units, 10 here, or roughly one pixel.
    const float scale = s * (600.0f - 2.0f / s) / 600.0f;
    context->ScaleTransform(scale, scale);
    context->TranslateTransform(1.0f / s, 1.0f / s);
    context->SetSmoothingMode(SDSmoothingModeNone);
    DrawThumbnailProtectedLayer(context);
    return context;
}

// Flag, width and bitmap change together, so the cell layout matches the picture that is drawn
// into it.
void CNotePageModel::TakeThumbnail(const boost::shared_ptr<SDBitmap>& bitmap)
{
    m_bThumbnailPending = false;
    m_nThumbnailWidth = ThumbnailWidthFor(m_nPageHeight);
    m_pThumbnail = bitmap;
}

// The rectangle is in page units, so the context must already carry the page scale.
void CNotePageModel::DrawThumbnailProtectedLayer(const boost::shared_ptr<SDGraphicsContext>& context)
{
    CRect pageRect(0, 0, kPageWidth, m_nPageHeight);
    DrawProtectedLayerHelper(context, pageRect, m_pProtectedNonRepeatingPattern, m_pProtectedRepeatingPattern, true,
                             pageRect);
}

void CNotePageModel::DrawThumbnailObject(const boost::shared_ptr<SDGraphicsContext>& context, ANNOTATION_ID id)
{
    CComPtr<IAnnotation4Base> object;
    // An id in the foreground list without an object in the master list is skipped, and the
    // remaining objects are still drawn.
    if (!m_MasterList.Lookup(static_cast<ULONG>(id), object) || !object)
        return;
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    const float z = (type == ANNOTATION_FLASH || type == ANNOTATION_VIDEO) ? -1.0f : 1.0f;
    // No area: the object library draws the whole object. An empty
    // rectangle would be an area, and text draws nothing outside it.
    object->DrawAnnotation(context, static_cast<tagRECT*>(nullptr), true, z);
}

// Lays a grey of about one quarter opacity over the screen curtain's area. The curtain rectangle
// goes in unscaled, so the page transform must still be in force, and this must come after the
// objects or they would cover it.
void CNotePageModel::EndThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, bool drawShade)
{
    if (drawShade && m_nShadeType != 0) {
        SDSolidBrush shade(Color(0x40808080));
        context->FillRectangle(&shade, static_cast<int>(m_rcScreenCurtain.left),
                               static_cast<int>(m_rcScreenCurtain.top), m_rcScreenCurtain.Width(),
                               m_rcScreenCurtain.Height());
    }
}

// Draws the same layers as the small thumbnail, but leaves background and scale to the caller,
// which must set both first.
void CNotePageModel::DrawAnnotationsOnThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, bool drawShade)
{
    DrawThumbnailProtectedLayer(context);
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i)
        DrawThumbnailObject(context, m_ForegroundList[i]);
    EndThumbnail(context, drawShade);
}

// Centres the thumbnail in the cell with a few pixels to spare. For a cell 100 wide and a
// thumbnail 80 wide, x is 6 from the left and the result runs from 7 to 85, 78 by 58 pixels. It
// reads the stored width and not the bitmap, so it works while a rendering is pending.
CRect CNotePageModel::Get80x60ThumbnailRect(CRect cell)
{
    const int w = m_nThumbnailWidth;
    const int x = cell.left + (cell.Width() - w - 8) / 2;
    return CRect(x + 1, cell.top + 2, x + w - 1, cell.top + kSmallHeight);
}

// Fits the page into the given box and renders it at that size. With an empty box or a page
// without height it returns early, and any earlier bitmap and its recorded size stay in place.
void CNotePageModel::SynchronizeMultiSizeThumbnail(int width, int height, bool keepAspect)
{
    if (width <= 0 || height <= 0 || m_nPageHeight <= 0)
        return;
    const double boxAspect = static_cast<double>(width) / height;
    const double pageAspect = static_cast<double>(kPageWidth) / m_nPageHeight;
    int w = width;
    int h = height;
    float s = 1.0f;
    // The tighter side sets the scale. For a page twice as wide as high in a 100 by 100 box, the
    // box aspect 1 is below 2, so the width decides and h becomes 50.
    if (boxAspect < pageAspect) {
        s = static_cast<float>(width) / kPageWidth;
        // Multiplied in 64 bits, so a tall page times a wide box does not overflow an int. The
        // division truncates, possibly to 0, which is why both sides are raised to at least 1
        // below.
        h = static_cast<int>(static_cast<long long>(m_nPageHeight) * width / kPageWidth);
    } else {
        s = static_cast<float>(height) / m_nPageHeight;
        w = static_cast<int>(static_cast<long long>(kPageWidth) * height / m_nPageHeight);
    }
    // Gives the bitmap the full box but leaves the scale alone. The page is not stretched; the
    // part it does not reach shows background.
    if (!keepAspect) {
        w = width;
        h = height;
    }
    w = std::max(1, w);
    h = std::max(1, h);
    // A bitmap of the right size is drawn over again; a new one is made only when the size
    // changes.
    if (!m_pMultiSizeThumbnail || m_nMultiSizeThumbnailWidth != w || m_nMultiSizeThumbnailHeight != h)
        m_pMultiSizeThumbnail.reset(new SDBitmap(w, h));
    m_nMultiSizeThumbnailWidth = w;
    m_nMultiSizeThumbnailHeight = h;
    boost::shared_ptr<SDGraphicsContext> context(
        new SDGraphicsContext(boost::shared_ptr<SDImage>(m_pMultiSizeThumbnail)));
    FillThumbnailBackground(context, width, height, width, height);
    context->ScaleTransform(s, s);
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
    DrawAnnotationsOnThumbnail(context, m_bMultiSizeShade);
}

// What this adds is the screen curtain shade. The flag acts as a hidden argument to the call
// between the two assignments and must be reset, or later plain renderings would be shaded as
// well.
void CNotePageModel::SynchronizeMultiSizeThumbnailWithBackgroundColor(int width, int height, bool keepAspect)
{
    m_bMultiSizeShade = true;
    SynchronizeMultiSizeThumbnail(width, height, keepAspect);
    m_bMultiSizeShade = false;
}

// Centres the rendered size in rect: 100 wide in 200 starts 50 from the left. With no bitmap the
// result is an empty rectangle at the centre.
CRect CNotePageModel::GetMultiSizeThumbnailRect(CRect rect)
{
    const int w = m_pMultiSizeThumbnail ? m_nMultiSizeThumbnailWidth : 0;
    const int h = m_pMultiSizeThumbnail ? m_nMultiSizeThumbnailHeight : 0;
    const int x = rect.left + (rect.Width() - w) / 2;
    const int y = rect.top + (rect.Height() - h) / 2;
    return CRect(x, y, x + w, y + h);
}

// Renders at the largest scale that respects both limits, on a white ground, straight from the
// objects and not from a cached thumbnail. The outcome is whatever SaveStore finds on disk.
HRESULT CNotePageModel::SaveToImage(const COrvelFilePath& path, int maxWidth, int maxHeight, bool flag)
{
    if (m_nPageHeight <= 0)
        return E_FAIL;
    const float s = std::min(static_cast<float>(maxWidth) / kPageWidth, static_cast<float>(maxHeight) / m_nPageHeight);
    const int width = CMathUtilities::Round(s * kPageWidth);
    const int height = CMathUtilities::Round(s * m_nPageHeight);
    // Catches zero or negative limits as well as a page so long that one side rounds to nothing.
    if (width <= 0 || height <= 0)
        return E_FAIL;
    SDBackingStore store(width, height, false);
    store.Clear(Color(0xFFFFFFFF));
    CAnnotationArray objects;
    GetAnnotationArray(objects);
    DrawPageHelper2(store.GetGraphics(), CRect(0, 0, width, height), flag, true, objects, m_BackgroundBrush,
                    m_nPageHeight, m_pProtectedNonRepeatingPattern, m_pProtectedRepeatingPattern, nullptr);
    return SaveStore(store, path);
}

// Shares the drawing helper with SaveToImage but passes an empty object list, so no annotations
// appear. A page with neither pattern has no protected layer to save and fails at once.
HRESULT CNotePageModel::SaveProtectedLayerToImage(const COrvelFilePath& path, int maxWidth, int maxHeight, bool flag)
{
    if (!m_pProtectedNonRepeatingPattern && !m_pProtectedRepeatingPattern)
        return E_FAIL;
    if (m_nPageHeight <= 0)
        return E_FAIL;
    const float s = std::min(static_cast<float>(maxWidth) / kPageWidth, static_cast<float>(maxHeight) / m_nPageHeight);
    const int width = CMathUtilities::Round(s * kPageWidth);
    const int height = CMathUtilities::Round(s * m_nPageHeight);
    if (width <= 0 || height <= 0)
        return E_FAIL;
    SDBackingStore store(width, height, false);
    CAnnotationArray objects;
    DrawPageHelper2(store.GetGraphics(), CRect(0, 0, width, height), flag, true, objects, m_BackgroundBrush,
                    m_nPageHeight, m_pProtectedNonRepeatingPattern, m_pProtectedRepeatingPattern, nullptr);
    return SaveStore(store, path);
}

// The store's writer reports nothing: a missing file is its failure.
HRESULT CNotePageModel::SaveStore(SDBackingStore& store, const COrvelFilePath& path)
{
    const QString file = QString::fromWCharArray(path.GetFilePathString().GetString());
    // An old file must go first. If it stayed and the write failed, the check below would find it
    // and report success.
    QFile::remove(file);
    store.Save(path.GetFilePathString().GetString(), nullptr);
    // An empty file counts as a failure too.
    return QFileInfo(file).isFile() && QFileInfo(file).size() > 0 ? S_OK : E_FAIL;
}

// Draws the live objects into the caller's context, without using or updating the thumbnails.
// Without a context or a page height it silently does nothing.
void CNotePageModel::DrawPage(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                              IAnnotationPropertyRender* render)
{
    if (!context || m_nPageHeight <= 0)
        return;
    CAnnotationArray objects;
    GetAnnotationArray(objects);
    DrawPageHelper2(context, rect, false, true, objects, m_BackgroundBrush, m_nPageHeight,
                    m_pProtectedNonRepeatingPattern, m_pProtectedRepeatingPattern, render);
}

// Gives the same drawing as DrawPage, so a change there shows here too.
void CNotePageModel::DrawPageWithoutResultsPanel(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                                 IAnnotationPropertyRender* render)
{
    DrawPage(context, rect, render);
}

// Later steps paint over earlier ones: picture, shadow, status icon, outline and then the page
// number, which stays readable on top. A pending thumbnail is rendered here. The rectangle
// returned is the one the picture occupies, not the cell.
CRect CNotePageModel::Draw80x60Thumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect cell,
                                         Color /*unused*/, Color outline, bool drawOutline, CRect /*unused*/,
                                         unsigned int pageNumber, bool /*unused*/,
                                         boost::shared_ptr<SDBitmap> statusIcon)
{
    context->SetSmoothingMode(SDSmoothingModeNone);
    const CRect r = Get80x60ThumbnailRect(cell);
    if (UpToDateThumbnail())
        context->DrawImage(boost::shared_ptr<SDImage>(m_pThumbnail), static_cast<int>(r.left),
                           static_cast<int>(r.top), r.Width(), r.Height());
    RectangleDropShadow(context, ToRectF(r), Color(0xFF696969u), 5.0f, 128);
    if (statusIcon)
        DrawQuestionStatusIcon(context, r, statusIcon);
    if (drawOutline) {
        SDPen pen(outline, 2.0f);
        context->DrawRectangle(&pen, ToRectF(r));
    }
    DrawOutlinedPageNumber(context, r, pageNumber);
    return r;
}

// Converts the Windows colour values and forwards. The first colour, the second rectangle and the
// flag have no effect on the result.
CRect CNotePageModel::Draw80x60Thumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect cell,
                                         unsigned long colour, unsigned long outline, bool drawOutline,
                                         CRect unused, unsigned int pageNumber, bool flag,
                                         boost::shared_ptr<SDBitmap> statusIcon)
{
    return Draw80x60Thumbnail(context, cell, Opaque(colour), Opaque(outline), drawOutline, unused, pageNumber, flag,
                              statusIcon);
}

void CNotePageModel::DrawOutlinedPageNumber(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                            unsigned int pageNumber)
{
    CAtlString text;
    text.Format(L"%d", pageNumber);
    // A strip 20 pixels high at the top of the thumbnail, inset 3 pixels from the left. It is
    // adjusted for the GUI language before the text is laid out in it.
    RectF box(static_cast<float>(rect.left + 3), static_cast<float>(rect.top), static_cast<float>(rect.Width() - 3),
              20.0f);
    CLayoutManager::AdjustTargetRecAccordingtoCurrentGUILang(box, rect);
    SDFont font(CAtlString(L"Arial"), 10.0f, SDFontStyleRegular, SDUnitPoint);
    DrawTextHelper::DrawWhiteOutlinedText(context, &font, CLayoutManager::GetStringFormat(), Color(0xFF000000u), text,
                                          box);
}

// The background fills the whole of rect, while the frame goes round just the centred thumbnail.
// Nothing is rendered here: without a bitmap, only the fill and the frame can appear.
CRect CNotePageModel::DrawMultiSizeThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect,
                                             unsigned long background, unsigned long frame)
{
    context->SetSmoothingMode(SDSmoothingModeHighQuality);
    const CRect r = GetMultiSizeThumbnailRect(rect);
    if (background != kNoColour) {
        SDSolidBrush fill(Opaque(background));
        context->FillRectangle(&fill, ToRectF(rect));
    }
    if (m_pMultiSizeThumbnail) {
        boost::shared_ptr<SDImage> image(m_pMultiSizeThumbnail);
        // The flip is made on a clone, so the cached bitmap keeps its normal orientation for other
        // uses. If cloning fails the unflipped picture is drawn.
        if (CLayoutManager::IsRightToLeftGUI()) {
            boost::shared_ptr<SDImage> copy = m_pMultiSizeThumbnail->Clone();
            if (copy)
                image = copy->GetFlipImage();
        }
        if (image)
            context->DrawImage(image, static_cast<int>(r.left), static_cast<int>(r.top), r.Width(), r.Height());
    }
    if (frame != kNoColour) {
        SDPen pen(Opaque(frame), 1.0f);
        context->DrawRectangle(&pen, ToRectF(r));
    }
    return r;
}

// Renders only when there is no bitmap yet. An existing one is reused whatever its size and fitted
// to rect as it is drawn, so new content needs a fresh synchronisation first.
void CNotePageModel::DrawThumbnail(const boost::shared_ptr<SDGraphicsContext>& context, CRect rect, bool keepAspect,
                                   bool dropShadow)
{
    if (!m_pMultiSizeThumbnail)
        SynchronizeMultiSizeThumbnailWithBackgroundColor(rect.Width(), rect.Height(), keepAspect);
    // Still empty when the rendering gave up, as it does for an empty rect or a page without
    // height.
    if (!m_pMultiSizeThumbnail)
        return;
    context->SetSmoothingMode(SDSmoothingModeNone);
    const boost::shared_ptr<SDImage> image(m_pMultiSizeThumbnail);
    // A narrower picture keeps its width and is centred: 120 in a rect of 200 starts 40 from the
    // left. In the other cases it is drawn to fill rect. The shadow below follows rect, not the
    // picture.
    if (keepAspect && m_nMultiSizeThumbnailWidth < rect.Width())
        context->DrawImage(image, static_cast<int>(rect.left + (rect.Width() - m_nMultiSizeThumbnailWidth) / 2),
                           static_cast<int>(rect.top), m_nMultiSizeThumbnailWidth, rect.Height());
    else
        context->DrawImage(image, static_cast<int>(rect.left), static_cast<int>(rect.top), rect.Width(),
                           rect.Height());
    if (dropShadow)
        RectangleDropShadow(context, ToRectF(rect), Color(0xFF000000u), 5.0f, 128);
}

boost::shared_ptr<CTemplateInfo> CNotePageModel::FilledForm()
{
    boost::shared_ptr<CTemplateInfo> form(
        new CTemplateInfo(m_pDoc != nullptr ? m_pDoc->GetTempFileManager() : nullptr));
    FillTemplateInfo(form);
    return form;
}

COrvelDirectoryPath CNotePageModel::NewGalleryScratchFolder()
{
    // Claimed by one mkdir: a name chosen first and made later could be
    // chosen by another run too, whose clean-up would then remove this
    // save's folder under it.
    return CreateUniqueWorkingFolder(COrvelDirectoryPath::GetTempDirectoryPath(), CAtlString(L"orvelgallery"));
}

// Collects the page's metadata and assessment in a scratch folder, then lets the filled form build
// the item from it. The two files must be written before the form is saved. Without a document or
// its parts they are left out and the save still goes ahead.
HRESULT CNotePageModel::SaveToGalleryItemFile(const COrvelFilePath& path)
{
    boost::shared_ptr<CTemplateInfo> form = FilledForm();
    const COrvelDirectoryPath scratch = NewGalleryScratchFolder();
    // An empty path means no folder could be made. Leaving here, before the guard below exists,
    // means nothing is set up for removal.
    if (scratch.IsEmptyPath())
        return E_FAIL;
    // Must stay a named local: it removes the folder when the function ends, after the form has
    // finished reading from it.
    CAutoDirectoryDestructor remove(scratch);
    boost::shared_ptr<IFoliosetRdf> rdf = m_pDoc != nullptr ? m_pDoc->GetRdf() : boost::shared_ptr<IFoliosetRdf>();
    boost::shared_ptr<IPageListModel> pages =
        m_pDoc != nullptr ? m_pDoc->GetPageListModel() : boost::shared_ptr<IPageListModel>();
    if (rdf && pages) {
        rdf->serializePageRdfToFile(pages->GetPageModel(m_PageId), pages->GetPageController(m_PageId),
                                    scratch.CreateFilePath(L"metadata.rdf").GetFilePathString());
    }
    boost::shared_ptr<IFoliosetAssessmentXml> xml =
        m_pDoc != nullptr ? m_pDoc->GetXml() : boost::shared_ptr<IFoliosetAssessmentXml>();
    if (xml)
        xml->serializeXmlToFile(scratch.CreateFilePath(L"assessment.xml").GetFilePathString());
    const HRESULT result = form->SavePageToGalleryItemFile(path, scratch);
    // Positive HRESULTs such as S_FALSE are successes. They are folded into S_OK so that a caller
    // comparing with S_OK is not misled; errors are negative and pass through.
    return result > 0 ? S_OK : result;
}

// Writes the compact form of the item. Unlike SaveToGalleryItemFile it puts no metadata or
// assessment file into the scratch folder itself.
HRESULT CNotePageModel::SavePresentationPageToGalleryItemFile(const COrvelFilePath& path)
{
    bool supported = true;
    CComPtr<IAnnotation4Base> question = GetQuestionAnnotation();
    if (question) {
        CBoolProp flag(150, false);
        // A page without a question counts as supported. With one, the property must be readable
        // and true; a failed read counts as false.
        supported = SUCCEEDED(question->GetProperty(&flag)) && flag.GetValue();
    }
    boost::shared_ptr<CTemplateInfo> form = FilledForm();
    const COrvelDirectoryPath scratch = NewGalleryScratchFolder();
    if (scratch.IsEmptyPath())
        return E_FAIL;
    CAutoDirectoryDestructor remove(scratch);
    const HRESULT result = form->SavePageToCompactGalleryItemFile(path, supported, scratch);
    return result > 0 ? S_OK : result;
}

void CNotePageModel::DebugShowSnapTo(const boost::shared_ptr<SDGraphicsContext>& context)
{
    m_PageSnap.DebugShowSnapTo(context);
}

// Turns objects that carry a comment into snap points named after it and placed at their centres.
// Objects with no readable comment are passed over.
void CNotePageModel::DebugSaveSnapToPoints(const boost::shared_ptr<SDGraphicsContext>& context)
{
    for (size_t i = 0; i < m_ForegroundList.GetCount(); ++i) {
        CComPtr<IAnnotation4Base> object;
        if (!m_MasterList.Lookup(static_cast<ULONG>(m_ForegroundList[i]), object) || !object)
            break;
        CStringProp comment(PROPID_COMMENT);
        if (FAILED(object->GetProperty(&comment)) || comment.GetValue().IsEmpty())
            continue;
        const PointF centre = CAnnotationManipulator::GetAnnotationCenter(object);
        const CAtlStringA name(comment.GetValue().GetString());
        // The point is created here and handed to m_PageSnap; this function does not delete it.
        m_PageSnap.AddSnap(new CSnapPoint(name.GetString(), centre, 50.0f));
        // The context is optional. Without one the points are still added, and just the labels are
        // left out.
        if (context) {
            SDFont font(CAtlString(L"Arial"), 10.0f, SDFontStyleRegular, SDUnitPoint);
            SDSolidBrush cyan(Color(0xFF00FFFFu));
            context->DrawString(comment.GetValue(), comment.GetValue().GetLength(), &font, centre, &cyan);
        }
    }
}
