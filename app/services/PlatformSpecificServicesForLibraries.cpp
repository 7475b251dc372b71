/*
 * Looks pictures up by file name, name or kind, and draws them, hands them out or makes cursors of
 * them. The constructor fills one store with pixmaps, which the icon, placeholder and cursor
 * methods then read through pixmap(); the browser images live in a second store that the first
 * GetImage call fills. A cursor request goes from SetCursor to cursorFor, which tries the table of
 * picture cursors before Qt's own shapes. The junior answer symbols use neither store and are
 * painted anew on every call.
 */
#include "PlatformSpecificServicesForLibraries.h"

#include "MainWindow.h"
#include "OVAppInfo.h"
#include "SDBitmap.h"
#include "SDColorMatrix.h"
#include "SDGraphicsContext.h"
#include "SDImage.h"
#include "SDImageAttributes.h"

#include <cmath>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QtMath>
#include <QWidget>

namespace {

// Every file name passed to pixmap() or used in kImageCursors has to be listed here, spelled alike
// to the letter case; a name left out gives an empty picture without any error.
const char* const kLoadedImages[] = {
    "lockicon.png",         "infinity.png",          "link_page_18X18.png",       "link_attachment_18X18.png",
    "link_web_18X18.png",   "sound_18x18.png",       "handcursor.png",            "rotatecursor.png",
    "movecursor.png",       "textcursor.png",        "updownshadecursor.png",     "leftrightshadecursor.png",
    "noneshadecursor.png",  "Toolbar_Pen.png",       "Toolbar_Presentation.png",  "fillcursor.png",
    "shapecursor.png",      "highlightercursor_24X24.png", "connectorcursor.png", "Toolbar_Eraser.png",
    "flashdefault.png",     "noflash.png",           "learningobject.png",        "play_learningObject_18x18.png",
    "info_icon.png"};

struct NamedImage {
    const wchar_t* name;
    const char* file;
};

// These files are loaded straight from the resources by fillImageCache, so they need no entry in
// kLoadedImages.
const NamedImage kNamedImages[] = {
    {L"browserForward", "browser_right_arrow_icon.png"},
    {L"browserBack", "browser_left_arrow_icon.png"},
    {L"browserHome", "browser_home-button.png"},
    {L"setBrowserHome", "browser_set-home-button.png"},
    {L"browserFlip", "browser_flip-chrome-bar-button.png"},
    {L"browserGo", "browser_go-button.png"},
    {L"browserStop", "browser_stop-loading-button.png"},
    {L"browserOnScreenKeyboard", "browser_onscreen-keyboard-button.png"},
    {L"browserReload", "browser_reload-page-button.png"},
    {L"browserDev", "browser_dev-tools-button.png"},
    {L"browserOopsFace", "oops-face-21-21.png"},
};

enum HotSpot { Centre, BottomLeft, FillSpout };

struct ImageCursor {
    PFCURSOR value;
    const char* file;
    HotSpot hotSpot;
};

// Kinds 3, 4, 15 and 17 are absent because cursorFor answers them with Qt's shapes; an entry for
// one of them here would win, as this table is searched first.
const ImageCursor kImageCursors[] = {
    {1, "updownshadecursor.png", Centre},          {2, "handcursor.png", Centre},
    {5, "leftrightshadecursor.png", Centre},       {6, "noneshadecursor.png", Centre},
    {7, "connectorcursor.png", Centre},            {8, "Toolbar_Eraser.png", BottomLeft},
    {9, "Toolbar_Pen.png", BottomLeft},            {10, "highlightercursor_24X24.png", BottomLeft},
    {11, "Toolbar_Pen.png", BottomLeft},           {12, "shapecursor.png", Centre},
    {13, "textcursor.png", Centre},                {14, "movecursor.png", Centre},
    {16, "rotatecursor.png", Centre},              {20, "fillcursor.png", FillSpout},
    {21, "Toolbar_Presentation.png", BottomLeft},
};

QCursor imageCursor(const QPixmap& image, HotSpot hotSpot)
{
    switch (hotSpot) {
    case BottomLeft:
        return QCursor(image, 0, image.height());
    case FillSpout:
        // Counted in pixels from the top left of this one picture, so a redrawn or resized file
        // needs new numbers.
        return QCursor(image, 6, 29);
    case Centre:
        break;
    }
    // Negative coordinates make Qt put the hot spot in the middle of the picture.
    return QCursor(image, -1, -1);
}

bool sameCursor(const QCursor& shown, const QCursor& wanted)
{
    if (shown.shape() != wanted.shape())
        return false;
    // Copies of a pixmap share its cache key, so cursors made from the same stored picture compare
    // equal without looking at pixels. Hot spots are not compared.
    return shown.shape() != Qt::BitmapCursor || shown.pixmap().cacheKey() == wanted.pixmap().cacheKey();
}

} // namespace

// Pixmaps need a running QGuiApplication, so the instance can only be made after the application
// object.
CPlatformSpecificServicesForLibraries::CPlatformSpecificServicesForLibraries()
{
    for (const char* name : kLoadedImages)
        m_pixmaps.insert(QLatin1String(name), OVAppInfo::getResource<QPixmap>(QLatin1String(name)));
}

CPlatformSpecificServicesForLibraries::~CPlatformSpecificServicesForLibraries()
{
    m_images.RemoveAll();
}

// The reference stays valid as long as this object, since m_pixmaps is not changed after the
// constructor; an unknown name gets the shared empty pixmap.
const QPixmap& CPlatformSpecificServicesForLibraries::pixmap(const char* name) const
{
    static const QPixmap none;
    const auto found = m_pixmaps.constFind(QLatin1String(name));
    return found == m_pixmaps.constEnd() ? none : found.value();
}

void CPlatformSpecificServicesForLibraries::drawPlain(const boost::shared_ptr<SDGraphicsContext>& gc,
                                                      const char* name, RectF rect) const
{
    // Without a graphics context nothing is drawn. The bitmap is wrapped afresh for each call and
    // released after it.
    if (gc)
        gc->DrawImage(boost::shared_ptr<SDImage>(new SDBitmap(pixmap(name))), rect);
}

// Meant to fade the icon to a quarter; the drawing library takes colour
// matrices without applying them, so these look like the plain icons.
void CPlatformSpecificServicesForLibraries::drawFaded(const boost::shared_ptr<SDGraphicsContext>& gc,
                                                      const char* name, RectF rect) const
{
    if (!gc)
        return;
    boost::shared_ptr<SDImage> image(new SDBitmap(pixmap(name)));
    SDImageAttributes attributes;
    SDColorMatrix matrix;
    matrix.SetToIdentity();
    matrix.GetMutableRawMatrix()->m[3][3] = 64.0f;
    attributes.SetColorMatrix(&matrix);
    gc->DrawImage(image, rect, 0, 0, static_cast<int>(image->GetWidth()), static_cast<int>(image->GetHeight()),
                  SDUnitPixel, &attributes);
}

void CPlatformSpecificServicesForLibraries::DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect)
{
    drawPlain(gc, "link_web_18X18.png", rect);
}

void CPlatformSpecificServicesForLibraries::DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc,
                                                             RectF rect)
{
    drawPlain(gc, "link_page_18X18.png", rect);
}

void CPlatformSpecificServicesForLibraries::DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc,
                                                             RectF rect)
{
    drawPlain(gc, "link_attachment_18X18.png", rect);
}

void CPlatformSpecificServicesForLibraries::DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect)
{
    drawPlain(gc, "sound_18x18.png", rect);
}

void CPlatformSpecificServicesForLibraries::DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect)
{
    drawFaded(gc, "lockicon.png", rect);
}

void CPlatformSpecificServicesForLibraries::DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>& gc,
                                                           RectF rect)
{
    drawFaded(gc, "infinity.png", rect);
}

void CPlatformSpecificServicesForLibraries::DrawActivationIcon(boost::shared_ptr<SDGraphicsContext> gc, RectF rect)
{
    drawPlain(gc, "play_learningObject_18x18.png", rect);
}

void CPlatformSpecificServicesForLibraries::DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>& gc,
                                                                RectF rect)
{
    drawPlain(gc, "info_icon.png", rect);
}

boost::shared_ptr<SDImage> CPlatformSpecificServicesForLibraries::GetFlashBitmap()
{
    return boost::shared_ptr<SDImage>(new SDBitmap(pixmap("flashdefault.png")));
}

// Does nothing while there is no main window.
void CPlatformSpecificServicesForLibraries::DrawFlashInstallationDialog(int)
{
    // The main window shows its notice modally; the number is not used.
    if (CMainWindow* window = CMainWindow::instance())
        window->showInstallFlashDialog();
}

boost::shared_ptr<SDImage> CPlatformSpecificServicesForLibraries::GetNoFlashImage()
{
    return boost::shared_ptr<SDImage>(new SDImage(pixmap("noflash.png")));
}

boost::shared_ptr<SDImage> CPlatformSpecificServicesForLibraries::GetLearningObjectImage()
{
    return boost::shared_ptr<SDImage>(new SDBitmap(pixmap("learningobject.png")));
}

QCursor CPlatformSpecificServicesForLibraries::cursorFor(PFCURSOR cursor) const
{
    for (const ImageCursor& entry : kImageCursors)
        if (entry.value == cursor) {
            // The cache is keyed by kind, not by file: 9 and 11 both show the pen but get an entry
            // each. It is mutable because this method is const.
            auto made = m_cursors.constFind(cursor);
            if (made == m_cursors.constEnd())
                made = m_cursors.insert(cursor, imageCursor(pixmap(entry.file), entry.hotSpot));
            return *made;
        }
    switch (cursor) {
    case 3:
        return QCursor(Qt::ForbiddenCursor);
    case 4:
        return QCursor(Qt::PointingHandCursor);
    case 15:
        return QCursor(Qt::SizeFDiagCursor);
    case 17:
        return QCursor(Qt::BlankCursor);
    default:
        // Any value neither in the table nor named above, such as 0, shows the plain arrow.
        return QCursor(Qt::ArrowCursor);
    }
}

HRESULT CPlatformSpecificServicesForLibraries::SetCursor(PFCURSOR cursor)
{
    // Pages may still ask while the window is being torn down.
    CMainWindow* window = CMainWindow::instance();
    if (!window)
        return S_OK;
    QWidget* target = window->getWhiteBoardView();
    if (!target)
        target = window;
    // Others may set the widget's cursor too: the kind is only trusted while
    // the widget still shows what was set here.
    const QCursor wanted = cursorFor(cursor);
    // Asking for 9 twice sets the pen once. If other code put an arrow on the widget in between,
    // the shapes differ and the pen is set again. The target is held by a QPointer, which turns
    // null when its widget is destroyed, so a new view is never taken for the old one.
    if (m_cursorTarget == target && m_lastCursor == cursor && sameCursor(target->cursor(), wanted))
        return S_OK;
    target->setCursor(wanted);
    m_cursorTarget = target;
    m_lastCursor = cursor;
    return S_OK;
}

void CPlatformSpecificServicesForLibraries::fillImageCache()
{
    for (const NamedImage& entry : kNamedImages)
        m_images.SetAt(CAtlString(entry.name), boost::shared_ptr<SDImage>(new SDImage(
                                                   OVAppInfo::getResource<QPixmap>(QLatin1String(entry.file)))));
}

boost::shared_ptr<SDImage> CPlatformSpecificServicesForLibraries::GetImage(const CAtlString& name)
{
    // The cache is never empty once filled, so this loads the images only on the first call.
    if (m_images.IsEmpty())
        fillImageCache();
    boost::shared_ptr<SDImage> image;
    // A failed lookup leaves the image null, and that null is stored under the name. Each
    // different unknown name therefore adds an entry, which imageCacheCount counts.
    if (!m_images.Lookup(name, image))
        m_images.SetAt(name, boost::shared_ptr<SDImage>());
    return image;
}

boost::shared_ptr<SDImage> CPlatformSpecificServicesForLibraries::GetTallixJuniorGraphic(CAtlString symbolName)
{
    const int size = 48;
    // With a size of 48 the middle is 24 and the reach 21; the margin of 3 keeps the 2 pixel pen
    // inside the picture.
    const double mid = size / 2.0, reach = size / 2.0 - 3.0;
    QPolygonF outline;
    QColor fill;
    if (symbolName == L"circle") {
        // The outline stays empty for the circle alone, which is how the drawing step below knows
        // to paint an ellipse.
        fill = QColor(0xE5, 0x39, 0x35);
    } else if (symbolName == L"triangle") {
        fill = QColor(0x1E, 0x88, 0xE5);
        outline << QPointF(mid, 3) << QPointF(size - 3, size - 5) << QPointF(3, size - 5);
    } else if (symbolName == L"square") {
        fill = QColor(0x43, 0xA0, 0x47);
        outline << QPointF(5, 5) << QPointF(size - 5, 5) << QPointF(size - 5, size - 5) << QPointF(5, size - 5);
    } else if (symbolName == L"star") {
        fill = QColor(0xFD, 0xD8, 0x35);
        // Ten corners 36 degrees apart alternate between the outer radius 21 and the inner 9.45.
        // Starting at -90 degrees, with y growing downwards, corner 0 is the top tip at (24, 3)
        // and corner 1 the notch at about (29.5, 16.4).
        for (int point = 0; point < 10; ++point) {
            const double angle = -M_PI / 2 + point * M_PI / 5;
            const double radius = point % 2 == 0 ? reach : reach * 0.45;
            outline << QPointF(mid + radius * std::cos(angle), mid + radius * std::sin(angle));
        }
    } else if (symbolName == L"diamond") {
        fill = QColor(0x8E, 0x24, 0xAA);
        outline << QPointF(mid, 3) << QPointF(size - 8, mid) << QPointF(mid, size - 3) << QPointF(8, mid);
    } else {
        return boost::shared_ptr<SDImage>();
    }
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it must be cleared before painting or the area
    // around the shape would show garbage.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x33, 0x33, 0x33), 2));
    painter.setBrush(fill);
    if (outline.isEmpty())
        painter.drawEllipse(QPointF(mid, mid), reach, reach);
    else
        painter.drawPolygon(outline);
    // Painting has to be finished before the picture is converted to a pixmap.
    painter.end();
    return boost::shared_ptr<SDImage>(new SDBitmap(QPixmap::fromImage(picture)));
}
