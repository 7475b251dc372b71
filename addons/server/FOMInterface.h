// How the add-on server and its routes reach the running application
// without naming the main window: FOMInterface for the document, its pages
// and objects, the recognizer, the Ruby runner, the locale and animation
// options; WBPInterface for the page the whiteboard view shows (status
// messages, links, sounds). The main window installs the application behind
// them with SetApplication; without one every call answers "none".
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"
#include "SDTypes.h"

#include <boost/shared_ptr.hpp>

class IAnnotation4Base;
class IFoliosetDocument;
class INotePageController;
class INotePageModel;
class IORVELInkRecognizer;
class IWhiteboardPage3;

// What the main window gives the add-on server. Not owned by it.
class IAddonApplication
{
public:
    virtual ~IAddonApplication() {}
    virtual IFoliosetDocument* getCurrentDocument() = 0;
    virtual INotePageController* getCurrentPageController() = 0;
    virtual INotePageModel* getCurrentPageModel() = 0;
    virtual IAnnotation4Base* getAnnotationByGuid(CAtlString& guid) = 0;
    virtual boost::shared_ptr<IWhiteboardPage3> getWhiteboardPage() = 0;
};

class FOMInterface
{
public:
    enum eLocales { eLocaleUI = 0, eLocaleInkRecognition = 1, eLocaleSpellCheck = 2 };

    FOMInterface() = delete;

    // Null removes it.
    static void SetApplication(IAddonApplication* application);

    static IFoliosetDocument* getCurrentDocument();
    static INotePageController* getCurrentPageController();
    static INotePageModel* getCurrentPageModel();
    // From the current document's page list, for the page its UI state shows.
    static boost::shared_ptr<INotePageController> getCurrentPageControllerPtr();
    static boost::shared_ptr<INotePageModel> getCurrentPageModelPtr();
    // Only objects of the current page are found.
    static IAnnotation4Base* getAnnotationByGuid(CAtlString& guid);
    static IORVELInkRecognizer* getInkRecognizer();
    static void runRubyScript(char const* script);
    static bool isUIRtl();
    static void getLocale(eLocales kind, CAtlString& language, CAtlString& country);
    static void GetAvailableOptionsForAnimation(CAtlString kind, CAtlArray<CAtlString>& options);

    // Splits a locale code such as "en-GB" or "en_GB" into language and
    // country; a separator in first place does not split.
    static void SplitLocale(CAtlString code, CAtlString& language, CAtlString& country);
};

class WBPInterface
{
public:
    WBPInterface() = delete;

    // The message id; -1 without a page.
    static int displayMessage(CAtlString text, RectF place, const Color& textColour, const Color& shadowColour,
                              float fontSize, const Color& background, float value);
    static void removeMessage(int id);
    // False without a page.
    static bool activateHyperlink(CAtlString link);
    // Plays on the main thread and waits; false without a page.
    static bool invokeAttachedSound(IAnnotation4Base* object, CAtlString path);
};
