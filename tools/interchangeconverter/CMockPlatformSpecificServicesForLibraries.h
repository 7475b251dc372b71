// The icons, placeholder pictures and cursors that the object library asks
// for, answered cheaply for a converter that runs without a display or the
// main program's resources: drawing does nothing, pictures are tiny blank
// bitmaps or none, and the Flash placeholder comes from the program's own
// resource folder when it is there. Both converters install it in
// pAnnotationResource_G before the object library draws anything.
#pragma once

#include "IAnnotationResource.h"

#include <QString>

class CMockPlatformSpecificServicesForLibraries : public IAnnotationResource
{
public:
    // The placeholder is looked for in the "resources" folder beside the
    // program.
    CMockPlatformSpecificServicesForLibraries();
    // The same with the placeholder looked for in the given folder.
    explicit CMockPlatformSpecificServicesForLibraries(const QString& resourceFolder);

    void DrawObjectFlags(const CAtlString& xmlId, const boost::shared_ptr<SDGraphicsContext>& gc,
                         RectF rect, float rotation, float zoom) override;
    void DrawLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    void DrawPageLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    void DrawFileLinkIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    void DrawSoundIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    void DrawLockIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    void DrawClonerIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    void DrawDisguiseIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    // One placeholder for the object's whole life: "flash.PNG" of the
    // resource folder, else a blank 100 x 100 bitmap.
    boost::shared_ptr<SDImage> GetFlashBitmap() override;
    void DrawFlashInstallationDialog(int) override;
    boost::shared_ptr<SDImage> GetNoFlashImage() override;
    // S_FALSE, the page number left as it was.
    HRESULT GetPageNumFromHyperlink(const CAtlString& link, int page, int& number) override;
    // Each of these gives a new blank 1 x 1 bitmap.
    boost::shared_ptr<SDImage> GetNoPreviewAvailableImage() override;
    boost::shared_ptr<SDImage> GetLearningObjectImage() override;
    void DrawActivationIcon(boost::shared_ptr<SDGraphicsContext>, RectF) override;
    void DrawInformationIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    boost::shared_ptr<SDImage> GetScannerGraphic(CAtlString) override;
    HRESULT SetCursor(PFCURSOR) override;
    void DrawDisconnectIcon(const boost::shared_ptr<SDGraphicsContext>&, RectF) override;
    boost::shared_ptr<SDImage> GetConfirmImage() override;
    boost::shared_ptr<SDImage> GetCancelImage() override;
    boost::shared_ptr<SDImage> GetFlipImage() override;
    boost::shared_ptr<SDImage> GetGraphGraphic(const CAtlString&) override;
    boost::shared_ptr<SDImage> GetTallixJuniorGraphic(CAtlString) override;
    void ReSyncPropertiesTab() override;
    boost::shared_ptr<SDImage> GetImage(const CAtlString&) override;

private:
    QString m_resourceFolder;
    boost::shared_ptr<SDImage> m_flashBitmap;
};
