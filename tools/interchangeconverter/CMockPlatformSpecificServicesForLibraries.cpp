/*
 * Answers the object library's requests for pictures without needing a display. The drawing
 * methods have empty bodies, so the graphics context they receive is never touched. The picture
 * getters either build a new tiny bitmap on each call, return a null pointer, or, for Flash, share
 * one cached bitmap. The resource folder is fixed at construction and is read from disk no earlier
 * than the first GetFlashBitmap call.
 */
#include "CMockPlatformSpecificServicesForLibraries.h"

#include "SDBitmap.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Each call allocates its own bitmap, so a caller that alters its picture does not affect
// another's. A real 1 x 1 image also gives the caller something to measure or draw where a null
// pointer would not.
boost::shared_ptr<SDImage> TinyBitmap()
{
    return boost::shared_ptr<SDImage>(new SDBitmap(1, 1));
}

} // namespace

// Qt needs a QCoreApplication object to exist before applicationDirPath is asked. A program in
// /opt/conv gets /opt/conv/resources.
CMockPlatformSpecificServicesForLibraries::CMockPlatformSpecificServicesForLibraries()
    : CMockPlatformSpecificServicesForLibraries(QCoreApplication::applicationDirPath() +
                                                QStringLiteral("/resources"))
{
}

// The folder is stored unchecked; a missing or empty one is no error here and leads to the blank
// placeholder later.
CMockPlatformSpecificServicesForLibraries::CMockPlatformSpecificServicesForLibraries(
    const QString& resourceFolder)
    : m_resourceFolder(resourceFolder)
{
}

void CMockPlatformSpecificServicesForLibraries::DrawObjectFlags(
    const CAtlString&, const boost::shared_ptr<SDGraphicsContext>&, RectF, float, float)
{
}

void CMockPlatformSpecificServicesForLibraries::DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
void CMockPlatformSpecificServicesForLibraries::DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
void CMockPlatformSpecificServicesForLibraries::DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
void CMockPlatformSpecificServicesForLibraries::DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
void CMockPlatformSpecificServicesForLibraries::DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
void CMockPlatformSpecificServicesForLibraries::DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}
void CMockPlatformSpecificServicesForLibraries::DrawDisguiseIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetFlashBitmap()
{
    // The first call settles the choice. Later calls return the same shared bitmap without looking
    // at the disk again, so a file added afterwards is not picked up, and a change made through
    // one pointer shows through all of them.
    if (m_flashBitmap)
        return m_flashBitmap;
    // The program's own resources, never a path relative to wherever the
    // converter was started from.
    const QString placeholder = m_resourceFolder + QStringLiteral("/flash.PNG");
    // An empty folder would turn the path into /flash.PNG at the root of the file system, so it is
    // ruled out first. isFile also rejects a directory of that name.
    if (!m_resourceFolder.isEmpty() && QFileInfo(placeholder).isFile())
        m_flashBitmap.reset(new SDBitmap(CAtlString(placeholder), false));
    else
        m_flashBitmap.reset(new SDBitmap(100, 100));
    return m_flashBitmap;
}

void CMockPlatformSpecificServicesForLibraries::DrawFlashInstallationDialog(int) {}

// The pointer is null, so a caller must test it before use.
boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetNoFlashImage()
{
    return boost::shared_ptr<SDImage>();
}

// S_FALSE passes the SUCCEEDED test, so a caller has to compare with S_OK before it relies on the
// number.
HRESULT CMockPlatformSpecificServicesForLibraries::GetPageNumFromHyperlink(const CAtlString&, int, int&)
{
    return S_FALSE;
}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetNoPreviewAvailableImage()
{
    return TinyBitmap();
}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetLearningObjectImage()
{
    return TinyBitmap();
}

void CMockPlatformSpecificServicesForLibraries::DrawActivationIcon(boost::shared_ptr<SDGraphicsContext>, RectF) {}
void CMockPlatformSpecificServicesForLibraries::DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetScannerGraphic(CAtlString)
{
    return TinyBitmap();
}

// Success is reported though no cursor changes, so the caller carries on as usual.
HRESULT CMockPlatformSpecificServicesForLibraries::SetCursor(PFCURSOR)
{
    return S_OK;
}

void CMockPlatformSpecificServicesForLibraries::DrawDisconnectIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) {}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetConfirmImage()
{
    return TinyBitmap();
}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetCancelImage()
{
    return TinyBitmap();
}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetFlipImage()
{
    return TinyBitmap();
}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetGraphGraphic(const CAtlString&)
{
    return TinyBitmap();
}

boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetTallixJuniorGraphic(CAtlString)
{
    return TinyBitmap();
}

void CMockPlatformSpecificServicesForLibraries::ReSyncPropertiesTab() {}

// Gives a null pointer for every name, unlike the getters that return a blank bitmap.
boost::shared_ptr<SDImage> CMockPlatformSpecificServicesForLibraries::GetImage(const CAtlString&)
{
    return boost::shared_ptr<SDImage>();
}
