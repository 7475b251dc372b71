// Chooses what the side panel's properties tab shows and fills in the
// current values: from the selection of the current page, the text being
// edited in place or the current tool, following every selection, tool and
// text-editing change of the registered document.
#pragma once

#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

#include "BrushProperties.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "TextSpans.h"
#include "DocumentTypes.h"
#include "ToolTypes.h"
#include "WinTypes.h"

class CAnnotationArray;
class CPropertiesTab;
class IAnnotation4List;
class IFoliosetDocument;
class INotePageController;
class IRichEditWrapper;

// Lays the tab's Qt view out for a set of view cases.
class CQtPropertiesTabConfigurator
{
public:
    CQtPropertiesTabConfigurator() = default;
    ~CQtPropertiesTabConfigurator() = default;

    void SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab) { m_tab = tab; }
    void LayoutPropertiesTab(unsigned long long viewCases);

private:
    boost::shared_ptr<CPropertiesTab> m_tab;
};

class CPropertiesTabConfigurator
{
public:
    CPropertiesTabConfigurator();
    ~CPropertiesTabConfigurator();
    CPropertiesTabConfigurator(const CPropertiesTabConfigurator&) = delete;
    CPropertiesTabConfigurator& operator=(const CPropertiesTabConfigurator&) = delete;

    void SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab);
    boost::shared_ptr<CPropertiesTab>& GetCurrentPropertiesTab() { return m_tab; }

    void Register(boost::shared_ptr<IFoliosetDocument> const& document);
    void Unregister();
    void RefreshPropTabLayout();

    void OnSelectionChangedEvent(PAGE_ID page);
    void OnTextEditingStartEvent(CComPtr<IAnnotation4Base>& object);
    void OnTextEditingEndEvent();
    void OnTextResizeEvent(CComPtr<IAnnotation4Base>& object);
    void OnTextEditSelectionChange(CComPtr<IRichEditWrapper> const& service);
    void OnCurrentToolChange(TOOL tool, POINTER_ID pointer);

    unsigned long long CalculateCurrentViewCases(boost::shared_ptr<INotePageController>& controller);
    unsigned long long CalculateViewCasesForList(CAnnotationArray const& objects);
    unsigned long long CalculateViewCasesForList(CComPtr<IAnnotation4List> const& members);

    void SetCurrentPropertyValues(boost::shared_ptr<INotePageController>& controller, TOOL tool,
                                  POINTER_ID pointer);
    // Reads the edited text's font (property 28) from the service; the
    // fields the selection shares reach the tab while text is edited.
    void SetCurrentPropertyValues(CComPtr<IRichEditWrapper> const& service);

    void CheckforTheme(unsigned long long& viewCases);
    void LayoutPropertiesTab(unsigned long long viewCases);
    // Object tags are not offered by the tab.
    void UpdateObjectTags() {}

    bool IsCurrentlyTextEditing() const { return m_textEditing; }
    // True while the tab is given the current values: an editor set to a
    // value it shows announces it as if edited, and that is no change.
    bool IsShowingValues() const { return m_bShowingValues; }
    CComPtr<IAnnotation4Base>& GetCurrentSavedTool() { return m_savedTool; }
    TOOL GetCurrentSavedToolType() const { return m_savedToolType; }
    int GetCurrentSavedToolIndex() const { return m_savedToolIndex; }
    POINTER_ID GetCurrentSavedToolPointerID() const { return m_savedToolPointer; }

    // The last font read from the editor service, and whether one was.
    bool showsTextValues() const { return m_showsText; }
    const CFontInfo& shownFont() const { return m_font; }

private:
    // Lays the tab out for the current page once both a tab and a document
    // with a current page are there.
    void RefreshWhenPageKnown();
    boost::shared_ptr<INotePageController> CurrentPageController();
    void SendTextEditingValues();
    void SendSelectionValues(boost::shared_ptr<INotePageController>& controller);
    void SendToolValues(TOOL tool, POINTER_ID pointer);
    void SendFont(const CFontInfo& font, float scale);
    void SendBrush(const SDBrushConfigure& brush);
    // Records the tool that Save Tool Properties would save, or clears it.
    void RecordSavedTool(unsigned long long viewCases, TOOL tool, POINTER_ID pointer, int menuIndex);
    void ClearSavedTool();

    boost::shared_ptr<CPropertiesTab> m_tab;
    // Each disconnects one listener from the registered notifier.
    std::vector<std::function<void()>> m_connections;
    boost::shared_ptr<IFoliosetDocument> m_document;
    CComPtr<IAnnotation4Base> m_savedTool;
    int m_savedToolIndex = -1;
    TOOL m_savedToolType = static_cast<TOOL>(0);
    POINTER_ID m_savedToolPointer = POINTER_ID(-1);
    bool m_textEditing = false;
    CComPtr<IAnnotation4Base> m_editedText;
    TOOL m_lastTool = static_cast<TOOL>(0);
    unsigned long long m_lastViewCases = 0;
    CBrushProperties m_brush{81};
    boost::shared_ptr<CQtPropertiesTabConfigurator> m_qt;

    bool m_showsText = false;
    CFontInfo m_font;
    bool m_bShowingValues = false;
};
