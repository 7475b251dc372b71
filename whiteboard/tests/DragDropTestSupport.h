// A page to drag on for the drag-and-drop layer: the real document, page
// model, controller and undo manager of the creation layer's tests; a host
// that answers the drag questions as told, queues the work it is asked to
// run on the main thread and runs system drags that answer as told; a layer
// above that takes or refuses dropped objects; and assessment data that
// records what it forgets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../../Source/Libraries/libFoliosetDocument/tests/DocumentTestSupport.h"
#include "CreationLayerTestSupport.h"
#include "DragDropLayer.h"
#include "IFoliosetAssessmentXml.h"

class CRecordingAssessmentXml : public IFoliosetAssessmentXml
{
public:
    boost::shared_ptr<Tallix::XmlDocument> getMultiAssessmentXmlDoc() override { return {}; }
    SubmissionsMap* GetSubmissionsMap() override { return nullptr; }
    void deleteAnnotation(ANNOTATION_ID id, const boost::shared_ptr<INotePageModel>&, IFoliosetDocument*) override
    {
        forgotten.push_back(id);
    }
    std::vector<ANNOTATION_ID> forgotten;
};

class CDragDropDocument : public CCreationDocument
{
public:
    boost::shared_ptr<IFoliosetAssessmentXml> GetXml() override { return xml; }
    boost::shared_ptr<CRecordingAssessmentXml> xml{new CRecordingAssessmentXml()};
};

class CDragDropHost : public CCreationHost
{
public:
    struct SystemDrag {
        size_t objects;
        POINTER_ID pointer;
        POINTER_ID osDragPointerDuring;
    };
    struct Queued {
        boost::function<void()> work;
        IPerformOnMainThread::WaitUntilDoneFlag wait;
        bool hasTarget;
    };

    boost::shared_ptr<CPageLayer> GetTopPageLayer() override { return top; }
    boost::shared_ptr<CDragDropLayer> DragDropLayer() override { return layer; }
    void InvalidateAnnotation(IAnnotation4Base*) override { ++invalidated; }
    bool PageWantsDragForPointer(PAGE_ID, POINTER_ID pointer, CPoint, CAtlArray<ANNOTATION_ID>*) override
    {
        pageQuestions.push_back(pointer);
        return offPage;
    }
    bool CanInitiateDragAndDrop(POINTER_ID, CPoint) override { return allowSystemDrag; }
    DRAGANDDROPACTION InvokeDragAndDrop(CAnnotationArray& objects, POINTER_ID pointer) override
    {
        systemDrags.push_back({objects.GetCount(), pointer, layer ? layer->GetOSDragPointer() : -2});
        if (duringSystemDrag)
            duringSystemDrag();
        return systemDragAnswer;
    }
    // Queued, as the view queues work that is not waited for.
    void performOnMainThread(const boost::function<void()>& work, IPerformOnMainThread::WaitUntilDoneFlag wait,
                             const boost::shared_ptr<IPerformOnMainThreadTarget>& target) override
    {
        queued.push_back({work, wait, bool(target)});
    }
    void RunQueued()
    {
        std::vector<Queued> now;
        now.swap(queued);
        for (Queued& item : now)
            item.work();
    }

    boost::shared_ptr<CPageLayer> top;
    boost::shared_ptr<CDragDropLayer> layer;
    bool offPage = false;
    bool allowSystemDrag = false;
    DRAGANDDROPACTION systemDragAnswer = DRAGANDDROPACTION_NONE;
    std::function<void()> duringSystemDrag;
    std::vector<POINTER_ID> pageQuestions;
    std::vector<SystemDrag> systemDrags;
    std::vector<Queued> queued;
    int invalidated = 0;
};

// Stands above the drag-and-drop layer: can take the objects at a point
// (drag over answers 0) and, at the drop, take them with an action.
class CDropTargetLayer : public CPageLayer
{
public:
    explicit CDropTargetLayer(const boost::shared_ptr<CPageLayer>& next) : CPageLayer(L"target", nullptr, next) {}
    HRESULT OnAnnotationsDragOver(WhiteboardPage::Contact const& contact,
                                  WhiteboardPageLayers::DraggingInfo const& info) override
    {
        ++overs;
        return canTake ? S_OK : CPageLayer::OnAnnotationsDragOver(contact, info);
    }
    HRESULT OnAnnotationsDragDropped(WhiteboardPage::Contact const& contact,
                                     WhiteboardPageLayers::DraggingInfo const& info,
                                     DRAGANDDROPACTION& action) override
    {
        ++drops;
        if (!takesDrop)
            return CPageLayer::OnAnnotationsDragDropped(contact, info, action);
        if (whileDropping)
            whileDropping();
        action = actionToReport;
        return S_OK;
    }

    bool canTake = false;
    bool takesDrop = false;
    DRAGANDDROPACTION actionToReport = DRAGANDDROPACTION_NONE;
    std::function<void()> whileDropping;
    int overs = 0;
    int drops = 0;
};
