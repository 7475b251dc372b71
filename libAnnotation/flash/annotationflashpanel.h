// CoAnnotationFlashPanel: the response-system panel (type 12, element
// "flashpanel"), a Flash object whose movie shows a question or a live
// result chart. The host feeds the movie variables, a state, data,
// translations and a chart style; the movie answers with commands and
// variable changes, which reach the page through its call-back.
#pragma once

#include "AtlContainers.h"
#include "IFlashPanel.h"
#include "annotationflash.h"

class IFlashPanelCallback;

class CoAnnotationFlashPanel : public CoAnnotationFlash, public IFlashPanel
{
public:
    explicit CoAnnotationFlashPanel(ITempFileManager* manager);
    ~CoAnnotationFlashPanel() override;

    // Makes panels for type 12.
    static bool RegisterWithFactory();
    // Replaces the process-wide translation dictionary (an XML text).
    static void SetFlashPanelTranslationXML(CAtlString const& dictionary);
    static const CAtlString& GetFlashPanelTranslationXML();

    HRESULT QueryInterface(const _GUID& riid, void** ppvObject) override;
    ULONG AddRef() override { return CoAnnotationFlash::AddRef(); }
    ULONG Release() override { return CoAnnotationFlash::Release(); }

    // IFlashPanel
    void RegisterFlashPanelCallback(IFlashPanelCallback* callback) override;
    void SetPanelVariable(CAtlString const& name, CAtlString const& value) override;
    CAtlString GetPanelVariable(CAtlString const& name) override;
    CAtlString GetPanelType() override { return m_panelType; }
    CAtlString GetPanelState() override { return m_panelState; }

    ANNOTATION_TYPE GetAnnotationType() override { return ANNOTATION_FLASHPANEL; }
    bool AllowResize() override { return false; }
    // 77 the panel data, 78 the panel state; putting one sends it on.
    HRESULT GetProperty(CAnnProp* property) override;
    // Nothing is drawn before the movie asked for its initial state, unless
    // the caller forces it.
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool force, float zoom) override;
    using CoAnnotationFlash::DrawAnnotation;
    boost::shared_ptr<SDBitmap> GetGenericFlashBMP() override;
    void GoingOutOfScope() override;
    void OnVisibleDocumentChanged(CRect) override {}
    void addAnnotationFlashListeners() override;
    void removeAnnotationFlashListeners() override;

    HRESULT SaveElementToXML(XSAVE mode, IORVELXMLWriter* writer) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    // The panel's own parts of the element: data, state, type, variables.
    HRESULT LoadVoteXML(TiXmlElement* element);
    // Reads "variable" children; the call-back hears each, changed or not.
    void GetVariablesFromXML(TiXmlElement* element);
    void SendVariablesToXMLWriter(IORVELXMLWriter* writer);
    // The movie is the document's response-panel movie of the panel type.
    HRESULT LoadFileDataXML(TiXmlElement* element) override;

    // A message of a movie; other movies' and unreadable ones are dropped.
    void OnFlashMessageHandler(int id, CAtlString text) override;

    void SendVariablesToFlashPanel();
    void SendCurrentStateToFlashPanel();
    void SendCurrentDataToFlashPanel();
    void SendTranslationsToFlashPanel();
    void SendGraphStyleToFlashPanel();

    const CAtlString& GetPanelData() const { return m_panelData; }
    bool IsInitialised() const { return m_bInitialised; }
    int GetMessageListener() const { return m_messageListener; }
    IFlashPanelCallback* GetCallback() const { return m_pCallback; }

protected:
    HRESULT StoreProperty(const CAnnProp& property) override;

private:
    // Variables, state, data, translations and chart style, in that order.
    void SendEverything();
    void SendToMovie(CAtlString const& text);
    ANNOTATION_ID OwnId();

    IFlashPanelCallback* m_pCallback;
    CAtlString m_panelData;
    CAtlString m_panelType;
    CAtlString m_panelState;
    CAtlMap<CAtlString, CAtlString> m_variables;
    bool m_bInitialised;
    int m_messageListener;
};
