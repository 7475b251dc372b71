/*
 * Answers the add-on server's questions about the current document, page and objects by passing
 * each call on to the Scripting functions; it keeps no state.
 */
#include "AddonApplication.h"

#include "ScriptHostAccessors.h"

IFoliosetDocument* CAddonApplication::getCurrentDocument()
{
    return Scripting::getCurrentDocument();
}

INotePageController* CAddonApplication::getCurrentPageController()
{
    return Scripting::getCurrentPageController();
}

INotePageModel* CAddonApplication::getCurrentPageModel()
{
    return Scripting::getCurrentPageModel();
}

IAnnotation4Base* CAddonApplication::getAnnotationByGuid(CAtlString& guid)
{
    return Scripting::getAnnotationByGuid(guid);
}

boost::shared_ptr<IWhiteboardPage3> CAddonApplication::getWhiteboardPage()
{
    return Scripting::getWhiteboardPage();
}

void CAddonApplication::Install()
{
    // The static object outlives the call, so the address handed over stays valid.
    static CAddonApplication application;
    FOMInterface::SetApplication(&application);
}
