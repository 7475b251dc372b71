// Test doubles for Flash objects: a container that logs what the object
// asks of it, and the object with that container in place of the player
// and its fields open to the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FlashCtrl.h"
#include "annotationflash.h"
#include "utf8utils.h"

namespace flashobject {

// A container that logs what the object asks of it into a log the test
// keeps, so calls made while the object is destroyed are seen too.
class CLoggingContainer : public CFakeFlashContainer
{
public:
    CLoggingContainer(IFlashAnnotation* owner, std::shared_ptr<std::vector<std::string>> log)
        : CFakeFlashContainer(owner, 10), m_log(log)
    {
    }
    ~CLoggingContainer() override { m_log->push_back("deleted"); }

    void ResumeFlashControl() override { m_log->push_back("resume"); }
    void PauseFlashControl() override { m_log->push_back("pause"); }
    bool IsPlaying() override { return playing; }
    BOOL HookupFlashControl(COrvelFilePath const& movie, CSize&, IAppWindowInformation*, RectF const&) override
    {
        m_log->push_back("hookup " + ToStd(movie.GetFilePathString()));
        return refuse ? FALSE : TRUE;
    }
    BOOL UnhookFlashControl() override
    {
        m_log->push_back("unhook");
        return TRUE;
    }
    void SetParentInvalid() override { m_log->push_back("parent invalid"); }
    void OnVisibleDocumentChanged(CRect visible) override
    {
        m_log->push_back("visible " + std::to_string(visible.Width()));
    }

    bool refuse = false;
    bool playing = true;

private:
    static std::string ToStd(const CAtlString& text) { return std::string(MakeUTF8StringFromUnicodeString(text).GetString()); }
    std::shared_ptr<std::vector<std::string>> m_log;
};

// The object with a logging container in place of the player, and its
// fields open to the test.
class CTestedFlash : public CoAnnotationFlash
{
public:
    explicit CTestedFlash(std::shared_ptr<std::vector<std::string>> log, ANNOTATION_TYPE type = ANNOTATION_FLASH,
                          ITempFileManager* manager = nullptr)
        : CoAnnotationFlash(manager, type), m_log(log)
    {
    }

    HRESULT CreateFlashPlugin() override
    {
        container = new CLoggingContainer(this, m_log);
        m_pFlash = container;
        return S_OK;
    }
    void addAnnotationFlashListeners() override { m_log->push_back("listeners added"); }
    void removeAnnotationFlashListeners() override { m_log->push_back("listeners removed"); }

    void SetMovie(const CAtlString& path, const CAtlString& token)
    {
        m_moviePath = COrvelFilePath(path);
        m_movieToken = token;
    }
    void SetReferences(const char* help, const char* about)
    {
        m_helpReference = help;
        m_aboutReference = about;
    }
    void SetPersistence(bool enabled) { m_bPersistenceEnabled = enabled; }
    void SetResources(const CFlashResource& resources) { m_resources = resources; }
    void SetState(const CAtlString& state) { m_persistenceState = state; }

    CLoggingContainer* container = nullptr;

private:
    std::shared_ptr<std::vector<std::string>> m_log;
};

} // namespace flashobject
