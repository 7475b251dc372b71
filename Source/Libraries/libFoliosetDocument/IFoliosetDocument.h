// The lesson document as the rest of the program sees it: its notifier, the
// services its pages use, and its small state values.
#pragma once

#include <map>

#include <boost/shared_ptr.hpp>

#include "AnnotationTypes.h"
#include "DocumentTypes.h"
#include "orvelfileutils.h"
#include "stringbuffer.h"

class CFoliosetNotifier;
class IFoliosetRdf;
class IFoliosetThemeController;
class IPageListController;
class IPageListModel;
class ITallixFSManager;
class ITempFileManager;

// Assessment identifier to page identifier, in UTF-16 code-unit order.
typedef std::map<Tallix::StringBuffer, Tallix::StringBuffer> AssessmentToPageMap;

class IFoliosetDocument
{
public:
    virtual ~IFoliosetDocument() {}

    // --- Services used by the pages ---------------------------------------

    // The document's notifier; never null, lives as long as the document.
    virtual CFoliosetNotifier* GetNotifier() = 0;
    // The object counter's value; the counter then goes up by one.
    virtual ANNOTATION_ID GetNextUniqueObjectID() = 0;
    virtual boost::shared_ptr<IPageListController> GetPageListController() = 0;
    virtual boost::shared_ptr<IPageListModel> GetPageListModel() = 0;
    virtual boost::shared_ptr<IFoliosetThemeController> GetThemeController() = 0;
    virtual boost::shared_ptr<IFoliosetRdf> GetRdf() = 0;
    // The working folder of the open document.
    virtual ITempFileManager* GetTempFileManager() = 0;

    // --- State flags ------------------------------------------------------

    virtual bool isOpenedOldFolioset() = 0;
    virtual void setOpenedOldFolioset(bool opened) = 0;
    virtual void SetNeedsUserName(bool needs) = 0;
    virtual bool GetNeedsUserName() = 0;
    virtual bool LoadedFSK() = 0;
    virtual XSAVE GetShouldSaveFormat() = 0;
    virtual void SetShouldSaveFormat(XSAVE format) = 0;
    virtual void SetThemeDesignMode(bool on) = 0;
    virtual bool GetThemeDesignMode() = 0;
    // Not owned; null means no response system.
    virtual void SetFSTallixManager(ITallixFSManager* manager) = 0;
    virtual ITallixFSManager* GetFSTallixManager() = 0;
    virtual COrvelDirectoryPath GetWorkingDirectory() = 0;
    virtual COrvelFilePath GetSuggestedSaveAsName() = 0;
    virtual void SetSuggestedSaveAsName(const COrvelFilePath& name) = 0;
    virtual COrvelFilePath GetOrignalFileName() = 0;
    virtual void SetOrignalFileName(COrvelFilePath name) = 0;

    // --- Assessment-to-page map -------------------------------------------

    virtual void clearMapAssessmentId() = 0;
    // An independent copy.
    virtual AssessmentToPageMap GetAssessmentToPageMap() = 0;
    // Inserts the key, or gives an existing key the new value.
    virtual void updateMapAssessmentId(const unsigned short* assessmentId, const unsigned short* pageId) = 0;
    // The page of an assessment; empty when the map does not hold it.
    virtual PAGE_ID getPageID(const unsigned short* assessmentId) = 0;
    // The assessment of a page; empty when no entry names the page.
    virtual CAtlString getAssessmentGuid(PAGE_ID page) = 0;
};
