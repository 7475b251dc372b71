/*
 * Runs a Flash object through its player: pointer and activation events are turned into window
 * messages with the point in movie pixels, hit tests decide what a point touches, and dropped
 * files reach the movie directly or by way of a staging folder. CreateFlashPlugin fills m_pFlash,
 * and until it is set the messages are dropped while dirty marks and selection notices still
 * happen. Pointer positions arrive in page units and are converted with the current zoom just
 * before sending.
 */
#include "CaptureAnnotationFlash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CaptureNSPluginHostFlashContainer.h"
#include "IFlashInterface.h"

namespace capture {

namespace {

// The high bit is set, so FAILED() is true for this answer even when the files have been staged.
const HRESULT kNoDropTarget = static_cast<HRESULT>(0x8000000A);

// The right and bottom edges lie outside, so two rectangles sharing an edge never both claim a
// point, and one without width or height holds none.
bool Inside(const RectF& r, PointF p)
{
    return p.X >= r.X && p.X < r.X + r.Width && p.Y >= r.Y && p.Y < r.Y + r.Height;
}

QString ToQString(const CAtlString& text)
{
    return QString::fromStdWString(std::wstring(text.GetString()));
}

// Everything inside the folder goes; an empty path names no folder (and
// must not become the working directory).
void EmptyFolder(const QString& path)
{
    if (path.isEmpty())
        return;
    QDir folder(path);
    if (!folder.exists())
        return;
    // Hidden entries must be asked for or they would stay behind; without NoDotAndDotDot the
    // parent folder would be listed and emptied too.
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // A link to a folder is removed as a file, which leaves the contents of the folder it
        // points to alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace

long CoAnnotationFlash::PackFlashPoint(PointF movie)
{
    // Cut toward zero, as the player expects, not rounded.
    const int x = static_cast<int>(movie.X);
    const int y = static_cast<int>(movie.Y);
    // Each coordinate is cut to 16 bits first, so a negative x cannot spill its sign bits into y.
    // Movie point (10.9, 20.7) becomes x 10 and y 20, packed as 20 * 65536 + 10 = 1310730.
    return static_cast<long>((static_cast<unsigned long>(static_cast<uint16_t>(y)) << 16) |
                             static_cast<uint16_t>(x));
}

void CoAnnotationFlash::Send(unsigned message, unsigned keys, tagPOINT point, float zoom)
{
    if (m_pFlash == nullptr)
        return;
    const PointF movie = ConvertDocPointToFlashCoordinate(PointF(float(point.x), float(point.y)), zoom);
    m_pFlash->OnFlashWindowMessage(message, keys, PackFlashPoint(movie));
}

void CoAnnotationFlash::OnLButtonDown(unsigned keys, tagPOINT point, float zoom)
{
    MarkDirty();
    Send(513, keys, point, zoom);
}

void CoAnnotationFlash::OnLButtonUp(unsigned keys, tagPOINT point, float zoom)
{
    MarkDirty();
    Send(514, keys, point, zoom);
}

void CoAnnotationFlash::OnMouseMove(unsigned keys, tagPOINT point, float zoom)
{
    // Unlike presses and releases, plain movement does not mark the object dirty.
    Send(512, keys, point, zoom);
}

void CoAnnotationFlash::OnActivate(bool active, tagPOINT point, float zoom)
{
    Send(6, active ? 2 : 0, point, zoom);
    if (active)
        OnSelected();
    else
        OnUnselected();
}

HRESULT CoAnnotationFlash::CreateFlashPlugin()
{
    // Starts as true, so the notice and E_FAIL follow unless CreateFlashCtrl clears it. m_pFlash
    // keeps whatever was returned in either case.
    bool fallback = true;
    m_pFlash = capture::CreateFlashCtrl(static_cast<IFlashAnnotation*>(this), fallback);
    if (!fallback)
        return S_OK;
    DisplayUpgradeFlashMsg();
    return E_FAIL;
}

void CoAnnotationFlash::DisplayUpgradeFlashMsg()
{
    ::CoAnnotationFlash::DisplayUpgradeFlashMsg(0);
}

HITTEST CoAnnotationFlash::HitTestBody(PointF point, float zoom, DWORD mask)
{
    // Both mask bits are needed here. The strip is tested before the body and without asking
    // IsClickThrough, so it still answers where the movie lets clicks pass.
    if (m_bShowBorder && m_bShowTitleBar && (mask & HITTEST_BUTTONS) != 0 && (mask & HITTEST_BODY) != 0) {
        RectF bar = CalculateMoveRect(zoom);
        // A strip that falls outside the page could not be reached, so the alternative place is
        // tested instead.
        if (IsTitlebarOutOfPageScope(bar))
            bar = CalculateAltMoveRect(zoom);
        if (Inside(bar, point))
            return HITTEST_BODY;
    }
    // The bounding rectangle as it is: the title bar does not widen it.
    if (!Inside(m_boundingRect, point) || IsClickThrough(point))
        return HITTEST_NOTHING;
    return BodyHitAnswer(mask);
}

HITTEST CoAnnotationFlash::HitTestResizeHandles(PointF point, float zoom, DWORD mask)
{
    if (!m_bShowBorder)
        return HITTEST_NOTHING;
    // Dividing by the zoom keeps the target the same size on screen: at zoom 2 the 14 pixel square
    // is 7 page units wide and reaches 3.5 units either side of the point.
    const float side = (IsBigEnoughForClickFunnel(zoom) ? 28.0f : 14.0f) / zoom;
    const RectF square(point.X - side / 2.0f, point.Y - side / 2.0f, side, side);
    PointF handle, rotation;
    RectF selection;
    MakeResizeHandles(zoom, handle, selection, rotation);
    if (Inside(square, handle) && (mask & HITTEST_RESIZE) != 0)
        return HITTEST_RESIZE;
    return HITTEST_NOTHING;
}

PointF CoAnnotationFlash::ConvertFlashPointToDocPoint(float x, float y, float zoom, bool transform)
{
    return ::CoAnnotationFlash::ConvertFlashPointToDocPoint(x, y, zoom, transform, false);
}

HRESULT CoAnnotationFlash::OnDragDrop(FSK_DRAG_TYPE, COrvelFilePathArray const& files, tagPOINT const& point,
                                      float zoom)
{
    MarkDirty();
    // Comes before the drop type is read, so a type set during this call already decides where the
    // files go.
    OnDragOver(point, zoom);
    if (m_bDropTypeKnown && m_dropType != L"none" && m_dropType != L"init")
        return DropFilesOnTarget(files);
    // Set before the folder is checked: with no staging path the flag stays on while the waiting
    // list is empty.
    m_bFilesWaiting = true;
    const QString staging = ToQString(m_stagingFolder.GetDirectoryPathString());
    EmptyFolder(staging);
    m_waitingFiles.RemoveAll();
    if (staging.isEmpty())
        return kNoDropTarget;
    QDir().mkpath(staging);
    for (size_t i = 0; i < files.GetCount(); ++i) {
        const QString source = ToQString(files[i].GetFilePathString());
        const QString copy = QDir(staging).filePath(QFileInfo(source).fileName());
        // QFile::copy refuses to overwrite. When two dropped files share a name, the later one
        // replaces the earlier copy and the same path is listed twice.
        QFile::remove(copy);
        QFile::copy(source, copy);
        // Listed whether or not the copy worked: the movie is told what was dropped.
        m_waitingFiles.Add(COrvelFilePath(CAtlString(copy.toStdWString().c_str())));
    }
    return kNoDropTarget;
}

} // namespace capture
