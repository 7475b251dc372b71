// The application's look lent to the object library and the page layers:
// the icons drawn on objects, placeholder and browser button images, the
// cursors of the page view and the Flash installation prompt. One instance
// per process, made by the whiteboard view and published in
// pPlatformSpecific_G and pAnnotationResource_G.
#pragma once

#include <QCursor>
#include <QMap>
#include <QPointer>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include "AtlContainers.h"
#include "IPlatformServices.h"

class QWidget;

class CPlatformSpecificServicesForLibraries : public IPlatformServices
{
public:
    // Loads every picture it draws or shows as a cursor, once.
    CPlatformSpecificServicesForLibraries();
    ~CPlatformSpecificServicesForLibraries() override;

    void DrawObjectFlags(const CAtlString&, const boost::shared_ptr<SDGraphicsContext>&, RectF, float,
                         float) override
    {
    }
    void DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override;
    void DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override;
    void DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override;
    void DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override;
    void DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override;
    void DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override;
    void DrawDisguiseIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    boost::shared_ptr<SDImage> GetFlashBitmap() override;
    // Shows the main window's notice that the Flash player is missing.
    void DrawFlashInstallationDialog(int) override;
    boost::shared_ptr<SDImage> GetNoFlashImage() override;
    // Page links never resolve here.
    HRESULT GetPageNumFromHyperlink(const CAtlString&, int, int&) override { return E_FAIL; }
    boost::shared_ptr<SDImage> GetNoPreviewAvailableImage() override { return boost::shared_ptr<SDImage>(); }
    boost::shared_ptr<SDImage> GetLearningObjectImage() override;
    void DrawActivationIcon(boost::shared_ptr<SDGraphicsContext> gc, RectF rect) override;
    void DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>& gc, RectF rect) override;
    boost::shared_ptr<SDImage> GetScannerGraphic(CAtlString) override { return boost::shared_ptr<SDImage>(); }
    // The cursor of the main window's whiteboard view (of the window while
    // there is no view); nothing once the window is gone.
    HRESULT SetCursor(PFCURSOR cursor) override;
    void DrawDisconnectIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override {}
    boost::shared_ptr<SDImage> GetConfirmImage() override { return boost::shared_ptr<SDImage>(); }
    boost::shared_ptr<SDImage> GetCancelImage() override { return boost::shared_ptr<SDImage>(); }
    boost::shared_ptr<SDImage> GetFlipImage() override { return boost::shared_ptr<SDImage>(); }
    boost::shared_ptr<SDImage> GetGraphGraphic(const CAtlString&) override { return boost::shared_ptr<SDImage>(); }
    // A junior answer's symbol ("circle", "triangle", "square", "star",
    // "diamond"), drawn here; nothing for any other name.
    boost::shared_ptr<SDImage> GetTallixJuniorGraphic(CAtlString symbolName) override;
    void ReSyncPropertiesTab() override {}
    // A browser button or face by name, loaded on the first call and shared
    // by all callers; null (and remembered as such) for any other name.
    boost::shared_ptr<SDImage> GetImage(const CAtlString& name) override;

    // The cursor a value stands for.
    QCursor cursorFor(PFCURSOR cursor) const;
    // Entries of the named-image cache, unknown names included.
    size_t imageCacheCount() const { return m_images.GetCount(); }

private:
    const QPixmap& pixmap(const char* name) const;
    void drawPlain(const boost::shared_ptr<SDGraphicsContext>& gc, const char* name, RectF rect) const;
    void drawFaded(const boost::shared_ptr<SDGraphicsContext>& gc, const char* name, RectF rect) const;
    void fillImageCache();

    QMap<QString, QPixmap> m_pixmaps;
    // Image cursors are made once per kind: pages ask on every pointer move.
    mutable QMap<PFCURSOR, QCursor> m_cursors;
    // The kind last set and where, so that asking again changes nothing.
    QPointer<QWidget> m_cursorTarget;
    PFCURSOR m_lastCursor = -1;
    CAtlMap<CAtlString, boost::shared_ptr<SDImage>> m_images;
};
