// Fakes around a whiteboard page: a real document whose view state is a
// fake, a recording page controller, and the view as page parent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QApplication>
#include <boost/shared_ptr.hpp>

#include "FoliosetDocument.h"
#include "IFoliosetThemeController.h"
#include "GestureController.h"
#include "DocumentUIState.h"
#include "INotePageController.h"
#include "INotePageSelection.h"
#include "IPageParent.h"

inline void EnsureWhiteboardTestEnvironment()
{
    static int argc = 1;
    static char name[] = "whiteboard_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);  // text objects lay out in widgets
}

// The real view state, with a number of users of our own.
class CFakeUIState : public CDocumentUIState
{
public:
    explicit CFakeUIState(IFoliosetDocument* document) : CDocumentUIState(document, 100) {}
    int NumberOfUsers() override { return users; }

    int users = 1;
};

// A real document (its notifier above all) with a view state of our own;
// null when uiState is reset.
class CWhiteboardTestDocument : public CFoliosetDocument
{
public:
    boost::shared_ptr<IDocumentUIState> GetDocUIState() override { return uiState; }
    boost::shared_ptr<IFoliosetThemeController> GetThemeController() override
    {
        return themes ? themes : CFoliosetDocument::GetThemeController();
    }
    boost::shared_ptr<IPageListController> GetPageListController() override
    {
        return pageList ? pageList : CFoliosetDocument::GetPageListController();
    }
    ITempFileManager* GetTempFileManager() override
    {
        return folder ? folder : CFoliosetDocument::GetTempFileManager();
    }

    void PageChangeRefused(const PAGE_ID& page, HRESULT why) override
    {
        refused.push_back(why);
        CFoliosetDocument::PageChangeRefused(page, why);
    }

    boost::shared_ptr<CFakeUIState> uiState{new CFakeUIState(this)};
    // A theme controller of the test's own, in place of the document's.
    boost::shared_ptr<IFoliosetThemeController> themes;
    // The pages of the test's own, in place of the document's: undo finds
    // the page it changes there.
    boost::shared_ptr<IPageListController> pageList;
    // A working folder of the test's own, in place of the document's.
    ITempFileManager* folder = nullptr;
    // Why the pages refused the changes they refused, in order.
    std::vector<HRESULT> refused;
};

class CTaggedSelection : public INotePageSelection
{
public:
    explicit CTaggedSelection(std::string tag_) : tag(std::move(tag_)) {}
    bool IsSelected(ANNOTATION_ID) override { return false; }
    HRESULT RemoveSelection(ANNOTATION_ID, SELECTION_ID) override { return S_OK; }
    HRESULT AddSelection(IAnnotation4Base*, SELECTION_ID) override { return S_OK; }

    std::string tag;
};

// Answers each selection request with a new selection named after the
// operation and its argument, and records the request.
class CRecordingPageController : public INotePageController
{
public:
    boost::shared_ptr<INotePageSelection> GetAllUsersPageSelection() override { return Answer("all", 0); }
    HRESULT LoadPageFromTemplateInfo(boost::shared_ptr<CTemplateInfo>) override { return S_OK; }
    bool FindAnnotationsWithProperty(const CAnnProp&, CAtlArray<ANNOTATION_ID>&) override { return false; }
    HRESULT DoorSubstituteAnnotation(ANNOTATION_ID, const CComPtr<IAnnotation4Base>&) override { return S_OK; }
    HRESULT RemoveFromForeground(ANNOTATION_ID, bool) override { return S_OK; }
    boost::shared_ptr<INotePageSelection> GetPageSelection(POINTER_ID pointer) override
    {
        return Answer("pointer", pointer);
    }
    boost::shared_ptr<INotePageSelection> GetPageSelectionForAnnotation(ANNOTATION_ID id) override
    {
        return Answer("annotation", id);
    }
    boost::shared_ptr<INotePageSelection> GetPageSelectionForSet(SELECTION_ID set) override
    {
        return Answer("set", set);
    }
    boost::shared_ptr<INotePageSelection> GetPageSelectionForInputType(POINTER_ID pointer) override
    {
        return Answer("input type", pointer);
    }
    boost::shared_ptr<INotePageSelection> GetPageSelectionForInput(INPUT_ID input) override
    {
        return Answer("input", input);
    }
    bool GetSelSet(ANNOTATION_ID id, CAtlArray<ANNOTATION_ID>& ids) override
    {
        asked.push_back("set of " + std::to_string(id));
        ids.Add(id);
        return true;
    }

    std::vector<std::string> asked;

private:
    boost::shared_ptr<INotePageSelection> Answer(const std::string& what, int32_t id)
    {
        const std::string tag = what + " " + std::to_string(id);
        asked.push_back(tag);
        return boost::shared_ptr<INotePageSelection>(new CTaggedSelection(tag));
    }
};

class CNullGestureController : public IGestureController
{
public:
    void OnMouseDown(float, float) override {}
    void OnMouseMove(float, float) override {}
    void OnMouseUp(float, float) override {}
    void OnOBMultiPointContact(IGestureInputStream&) override {}
    void OnOBGestureDown(int, int, int, float, float) override {}
    void OnOBGestureMove(int, int, int, float, float) override {}
    void OnOBGestureUp(int, int, int, float, float) override {}
    IGestureInputStream& GetCurrentInputStream() override { throw std::logic_error("no input stream"); }
    void SetMultiInputMode(bool) override {}
    void RemoveRedundantFrames(bool) override {}
    void CombineInputFromMultipleDevices(bool) override {}
    void SetGestureModel(IGestureModel*) override {}
    void EndAllExistingGesture() override {}
    void SetPostProcessVelocityTimeInterval(int) override {}
};

class CFakePageParent : public IPageParent
{
public:
    std::shared_ptr<IGestureController> GetGestureController(int index) override
    {
        indexes.push_back(index);
        return controller;
    }
    // Runs the work at once, as the view does for a waiting caller on the GUI
    // thread.
    void performOnMainThread(const boost::function<void()>& work, WaitUntilDoneFlag,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>&) override
    {
        work();
    }

    std::shared_ptr<IGestureController> controller{new CNullGestureController()};
    std::vector<int> indexes;
};
