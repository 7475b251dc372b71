// The main window as the add-on server sees it: its current document,
// page, controller and objects and the page surface it shows.
#pragma once

#include "FOMInterface.h"

class CAddonApplication : public IAddonApplication
{
public:
    IFoliosetDocument* getCurrentDocument() override;
    INotePageController* getCurrentPageController() override;
    INotePageModel* getCurrentPageModel() override;
    IAnnotation4Base* getAnnotationByGuid(CAtlString& guid) override;
    boost::shared_ptr<IWhiteboardPage3> getWhiteboardPage() override;

    // Installs the one instance behind FOMInterface.
    static void Install();
};
