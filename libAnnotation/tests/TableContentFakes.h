// Cell contents for the table tests: a Flash or video object that records
// what the table tells it (its redraw sink, its window, playback commands),
// and a group around contents.
#pragma once

#include <string>
#include <vector>

#include "AnnProp.h"
#include "AnnotationTestSupport.h"
#include "IAnnotation4ActiveContent.h"
#include "IFlashAnnotation.h"

// Never dereferenced: the table only passes the window on.
inline IAppWindowInformation* FakeWindow()
{
    static char token;
    return reinterpret_cast<IAppWindowInformation*>(&token);
}

// Records each call from a table in plain members that a test reads afterwards. AddRef and Release
// forward to CFakeAnnotation, so a pointer taken through either interface counts against the same
// object.
class CRecordingFlash : public CFakeAnnotation, public IFlashAnnotation, public IAnnotation4ActiveContent
{
public:
    CRecordingFlash(ITempFileManager* manager, ANNOTATION_TYPE type = ANNOTATION_FLASH, ANNOTATION_ID id = -1)
        : CFakeAnnotation(manager, type)
    {
        // Set after the base is built, because the base constructor takes only the manager and the
        // type. The box starts at 40 by 30 on the origin.
        m_annotationID = id;
        SetBoundingRect(RectF(0, 0, 40, 30));
    }

    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The cast has to come before the pointer goes into the void*: with several bases the
        // interface part lies at an address of its own, and a plain this would point at the wrong
        // table of functions. The reference added here belongs to the caller.
        if (riid == UUID_IFlashAnnotation) {
            *out = static_cast<IFlashAnnotation*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == UUID_IAnnotation4ActiveContent) {
            *out = static_cast<IAnnotation4ActiveContent*>(this);
            AddRef();
            return S_OK;
        }
        return CFakeAnnotation::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CFakeAnnotation::AddRef(); }
    ULONG Release() override { return CFakeAnnotation::Release(); }

    HRESULT GetProperty(CAnnProp* property) override
    {
        // Property 43 is answered from playing and 44 from looping. A property object that is not
        // a CBoolProp gets E_INVALIDARG and is left unchanged.
        if (property->GetPropertyID() == 43 || property->GetPropertyID() == 44) {
            CBoolProp* flag = dynamic_cast<CBoolProp*>(property);
            if (flag == nullptr)
                return E_INVALIDARG;
            flag->m_value = property->GetPropertyID() == 43 ? playing : looping;
            return S_OK;
        }
        return CFakeAnnotation::GetProperty(property);
    }

    // IFlashAnnotation
    COrvelFilePath GetTempFilePath() override { return COrvelFilePath(); }
    HRESULT DrawGalleryThumbnail(const boost::shared_ptr<SDGraphicsContext>&) override { return S_OK; }
    void HookUpControls(IAppWindowInformation* info) override
    {
        window = info;
        log.push_back("hook");
    }
    void UnhookControls() override
    {
        window = nullptr;
        log.push_back("unhook");
    }
    void IssueFlashCommand(eFlashCmd command) override { commands.push_back(int(command)); }

    // IAnnotation4ActiveContent
    HRESULT RegisterAppRequest(IRedrawAdvise* advise) override
    {
        // Kept as a plain pointer without a reference, so it is valid only while the caller keeps
        // the sink alive. A null advise clears it and is logged as "no sink".
        sink = advise;
        log.push_back(advise ? "sink" : "no sink");
        return S_OK;
    }

    IRedrawAdvise* sink = nullptr;
    IAppWindowInformation* window = nullptr;
    // Hooking, unhooking and sink changes share this log, so a test can check their order.
    // Playback commands go to their own list and have no order relative to these entries.
    std::vector<std::string> log;
    std::vector<int> commands;
    bool playing = true;
    bool looping = false;
};
