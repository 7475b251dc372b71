#include "PropertiesTabConfigurator.h"

#include <QScopedValueRollback>
#include <QWidget>

#include <functional>

#include "AnnotationArray.h"
#include "FontInfoProp.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IAnnotation4Table.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "IPageListController.h"
#include "IPageListModel.h"
#include "IRichEditWrapper.h"
#include "IToolManager.h"
#include "NotePageSelection.h"
#include "OVAppInfo.h"
#include "OVGradientFillWidget.h"
#include "OVImageFillWidget.h"
#include "OVPatternFillWidget.h"
#include "OVSolidFillWidget.h"
#include "PropertiesTab.h"
#include "PropertiesTabTypes.h"
#include "PropertiesTabView.h"
#include "ToolManager.h"
#include "annotationhelper.h"

namespace {

const PROPERTYID kFont = 28;
const PROPERTYID kTextScale = 31;
const PROPERTYID kFill = 81;
const HRESULT kNotImplemented = static_cast<HRESULT>(0x80004001);

float TextScaleOf(IAnnotation4Base* object)
{
    if (!object)
        return 1.0f;
    CFloatProp scale(kTextScale, 1.0f);
    return object->GetProperty(&scale) == 0 ? scale.GetValue() : 1.0f;
}

unsigned long long ClassifyOne(IAnnotation4Base* object, bool topLevel, CPropertiesTabConfigurator& self)
{
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    switch (static_cast<int>(type)) {
    case ANNOTATION_TEXT:
        return VIEWCASE_TEXT | (CAnnotationManipulator::IsTextInShapeAnnotation(object) ? VIEWCASE_SHAPE : 0ULL);
    case ANNOTATION_COLLECTION: {
        CComPtr<IAnnotation4List> members;
        unsigned long long cases = 0;
        if (SUCCEEDED(object->QueryInterface(UUID_IAnnotation4List, reinterpret_cast<void**>(&members))) && members)
            cases = self.CalculateViewCasesForList(members);
        return cases | VIEWCASE_GROUP;
    }
    case ANNOTATION_METAFILE: {
        CBrushProperties fill(kFill);
        return VIEWCASE_METAFILE | (object->GetProperty(&fill) != kNotImplemented ? VIEWCASE_FILLABLE_METAFILE : 0ULL);
    }
    case ANNOTATION_JUNIORQUESTIONCHOICE:
        // A choice counts only when selected itself, not inside a group.
        return topLevel ? VIEWCASE_QUESTION_PART : 0ULL;
    default:
        return PropTabViewCaseOfObject(type);
    }
}

// The line values that selections and tool prototypes answer alike; each
// is shown only when its read answers 0.
using Reader = std::function<HRESULT(CAnnProp&)>;

void SendColours(CPropertiesTab& tab, const Reader& read)
{
    CColorProp outline(1, static_cast<ULONG>(-2)), fillColour(2, static_cast<ULONG>(-2));
    if (read(outline) == 0)
        tab.ChangeSetting(SETTING_OUTLINE_COLOR, static_cast<unsigned long>(outline.GetValue()));
    if (read(fillColour) == 0)
        tab.ChangeSetting(SETTING_FILL_COLOR, static_cast<unsigned long>(fillColour.GetValue()));
}

void SendWidthAndAlpha(CPropertiesTab& tab, const Reader& read)
{
    CLongProp width(3, 0), alpha(4, 0);
    if (read(width) == 0)
        tab.ChangeSetting(SETTING_LINE_THICKNESS, static_cast<int>(width.GetValue()));
    if (read(alpha) == 0)
        tab.ChangeSetting(SETTING_TRANSPARENCY, static_cast<int>(alpha.GetValue()));
}

void SendCapsAndDash(CPropertiesTab& tab, const Reader& read)
{
    CLineCapProp start(19, static_cast<eSDLineCap>(255)), end(20, static_cast<eSDLineCap>(255));
    if (read(start) == 0)
        tab.ChangeSetting(SETTING_LINE_START_CAP, static_cast<int>(start.GetValue()));
    if (read(end) == 0)
        tab.ChangeSetting(SETTING_LINE_END_CAP, static_cast<int>(end.GetValue()));
    CDashStyleProp dash(21, static_cast<eSDDashStyle>(5));
    if (read(dash) == 0)
        tab.ChangeSetting(SETTING_LINE_STYLE, static_cast<int>(dash.GetValue()));
}

} // namespace

// ---- Qt layout -------------------------------------------------------------

void CQtPropertiesTabConfigurator::LayoutPropertiesTab(unsigned long long viewCases)
{
    if (!m_tab)
        return;
    auto* view = qobject_cast<PropertiesTabView*>(m_tab->GetUIView());
    if (!view)
        return;
    const bool wasSuppressed = view->isSuppressingLayout();
    const QString selected = view->selectedPropertyGroup();
    view->setSuppressLayout(true);
    view->removeAllPropertyGroups();

    CAtlArray<boost::shared_ptr<CPropertiesTabGroup>> groups;
    m_tab->GetPropertyGroups(groups);
    for (size_t i = 0; i < groups.GetCount(); ++i) {
        CPropertiesTabGroup& group = *groups[i];
        // Known by kind, so a translated title cannot let them through.
        const bool animationKind = group.GetItemType() == PROPTABITEM_OBJECT_ANIMATION ||
                                   group.GetItemType() == PROPTABITEM_PAGE_RECORDING;
        if (animationKind && PropTabMasksMatch(viewCases, VIEWCASE_THEME_DESIGN))
            continue;
        if (!PropTabMasksMatch(group.GetViewCases(), viewCases))
            continue;
        CAtlArray<boost::shared_ptr<CPropertiesTabGroupElement>> elements;
        group.GetGroupElements(elements);
        for (size_t j = 0; j < elements.GetCount(); ++j) {
            CPropertiesTabGroupElement& element = *elements[j];
            QWidget* widget = element.GetContainerUIView() ? element.GetContainerUIView() : element.GetUIView();
            if (!widget)
                continue;
            if (!PropTabMasksMatch(element.GetViewCases(), viewCases)) {
                widget->hide();
                continue;
            }
            QWidget* editor = element.GetUIView();
            bool show = true;
            if (auto* solid = qobject_cast<OVSolidFillWidget*>(editor))
                show = solid->shouldBeVisible();
            else if (auto* gradient = qobject_cast<OVGradientFillWidget*>(editor))
                show = gradient->shouldBeVisible();
            else if (auto* pattern = qobject_cast<OVPatternFillWidget*>(editor))
                show = pattern->shouldBeVisible();
            else if (auto* image = qobject_cast<OVImageFillWidget*>(editor))
                show = image->shouldBeVisible();
            widget->setVisible(show);
        }
        view->addPropertyGroup(ConvertCAtlStringToQString(group.GetTitle()),
                               qobject_cast<PropertiesTabItemView*>(group.GetUIView()));
    }
    if (!selected.isEmpty())
        view->setSelectedPropertyGroup(selected);
    view->setSaveToolSettingsVisible(m_tab->IsSaveToolSettingsVisible());
    view->setSuppressLayout(wasSuppressed);
    view->doLayout();
}

// ---- configurator ----------------------------------------------------------

CPropertiesTabConfigurator::CPropertiesTabConfigurator() : m_qt(new CQtPropertiesTabConfigurator) {}

CPropertiesTabConfigurator::~CPropertiesTabConfigurator()
{
    Unregister();
}

void CPropertiesTabConfigurator::SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab)
{
    m_tab = tab;
    m_qt->SetPropertiesTab(tab);
    // The tab is built after the window's first document is registered: it
    // shows that document's page at once, not a blank panel until the next
    // selection change.
    RefreshWhenPageKnown();
}

void CPropertiesTabConfigurator::Register(boost::shared_ptr<IFoliosetDocument> const& document)
{
    Unregister();
    m_document = document;
    if (!m_document)
        return;
    CFoliosetNotifier* notifier = m_document->GetNotifier();
    if (notifier) {
        auto keep = [this](auto& event, auto listener) {
            const int id = event.addEventListener(listener, ListenerPriority::Normal);
            m_connections.push_back([&event, id] { event.removeEventListener(id); });
        };
        keep(notifier->SelectionChanged, [this](PAGE_ID page) { OnSelectionChangedEvent(page); });
        keep(notifier->TextEditingStarted, [this](CComPtr<IAnnotation4Base>& object) { OnTextEditingStartEvent(object); });
        keep(notifier->TextEditingEnded, [this] { OnTextEditingEndEvent(); });
        keep(notifier->TextResized, [this](CComPtr<IAnnotation4Base>& object) { OnTextResizeEvent(object); });
    }
    RefreshWhenPageKnown();
}

void CPropertiesTabConfigurator::RefreshWhenPageKnown()
{
    boost::shared_ptr<IDocumentUIState> state = m_document ? m_document->GetDocUIState() : nullptr;
    if (state && !state->GetCurrentPage().IsEmpty() && m_tab)
        RefreshPropTabLayout();
}

void CPropertiesTabConfigurator::Unregister()
{
    // The document is held, so its notifier outlives these calls.
    for (auto& disconnect : m_connections)
        disconnect();
    m_connections.clear();
}

boost::shared_ptr<INotePageController> CPropertiesTabConfigurator::CurrentPageController()
{
    if (!m_document)
        return {};
    boost::shared_ptr<IDocumentUIState> state = m_document->GetDocUIState();
    boost::shared_ptr<IPageListController> pages = m_document->GetPageListController();
    if (!state || !pages)
        return {};
    return pages->GetPageController(state->GetCurrentPage());
}

void CPropertiesTabConfigurator::RefreshPropTabLayout()
{
    if (!m_document)
        return;
    boost::shared_ptr<INotePageController> controller = CurrentPageController();
    const unsigned long long cases = CalculateCurrentViewCases(controller);
    SetCurrentPropertyValues(controller, static_cast<TOOL>(0), POINTER_ID(-1));
    LayoutPropertiesTab(cases);
}

unsigned long long CPropertiesTabConfigurator::CalculateCurrentViewCases(
    boost::shared_ptr<INotePageController>& controller)
{
    boost::shared_ptr<IToolManager> tools = pGlobalToolManager;
    if (!controller || !tools)
        return 0;
    unsigned long long cases = 0;
    boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
    CAtlArray<ANNOTATION_ID> ids;
    if (selection) {
        selection->GetSelection(ids);
        if (ids.IsEmpty()) {
            if (CComPtr<IAnnotation4Table> table = selection->GetTableSelection(nullptr)) {
                CLongProp id(7, -1);
                CComPtr<IAnnotation4Base> base;
                if (SUCCEEDED(table->QueryInterface(UUID_IAnnotation4Base, reinterpret_cast<void**>(&base))) && base)
                    base->GetProperty(&id);
                ids.Add(id.GetValue());
            }
        }
    }
    if (selection && selection->IsLockedSelection(30, false)) {
        cases |= VIEWCASE_NO_EDITABLE_SELECTION;
    } else if (!ids.IsEmpty()) {
        if (ids.GetCount() >= 2)
            cases |= VIEWCASE_MULTIPLE_SELECTION;
        CAnnotationArray found;
        boost::shared_ptr<INotePageModel> model;
        if (m_document && m_document->GetPageListModel() && m_document->GetDocUIState())
            model = m_document->GetPageListModel()->GetPageModel(m_document->GetDocUIState()->GetCurrentPage());
        for (size_t i = 0; model && i < ids.GetCount(); ++i)
            if (CComPtr<IAnnotation4Base> object = model->FindInMasterList(ids[i]))
                found.Add(object);
        cases |= CalculateViewCasesForList(found);
    } else {
        boost::shared_ptr<CNotePageSelection> concrete = boost::dynamic_pointer_cast<CNotePageSelection>(selection);
        cases |= (concrete && concrete->IsBackgroundSelected()) ? VIEWCASE_BACKGROUND : VIEWCASE_NO_EDITABLE_SELECTION;
    }
    cases |= PropTabViewCaseOfTool(tools->GetCurrentTool());
    CheckforTheme(cases);
    return cases;
}

unsigned long long CPropertiesTabConfigurator::CalculateViewCasesForList(CAnnotationArray const& objects)
{
    unsigned long long cases = 0;
    for (size_t i = 0; i < objects.GetCount(); ++i)
        if (objects[i])
            cases |= ClassifyOne(objects[i].p, true, *this);
    return cases;
}

unsigned long long CPropertiesTabConfigurator::CalculateViewCasesForList(CComPtr<IAnnotation4List> const& members)
{
    unsigned long long cases = 0;
    if (!members)
        return 0;
    const unsigned count = members->GetCount();
    for (unsigned i = 0; i < count; ++i)
        if (CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i))
            cases |= ClassifyOne(member.p, false, *this);
    return cases;
}

void CPropertiesTabConfigurator::CheckforTheme(unsigned long long& viewCases)
{
    OVAppInfo* info = OVAppInfo::applicationInfo();
    if (info && info->inThemeMode)
        viewCases |= VIEWCASE_THEME_DESIGN;
}

void CPropertiesTabConfigurator::LayoutPropertiesTab(unsigned long long viewCases)
{
    m_qt->LayoutPropertiesTab(viewCases);
}

void CPropertiesTabConfigurator::SendFont(const CFontInfo& font, float scale)
{
    CAtlString face = font.m_strFace;
    m_tab->ChangeSetting(SETTING_FONT_FACE, face);
    m_tab->ChangeSetting(SETTING_FONT_SIZE, font.m_fSize * scale);
    m_tab->ChangeSetting(SETTING_FONT_BOLD, font.m_bBold);
    m_tab->ChangeSetting(SETTING_FONT_ITALIC, font.m_bItalic);
    m_tab->ChangeSetting(SETTING_FONT_UNDERLINE, font.m_bUnderline);
    m_tab->ChangeSetting(SETTING_FONT_SUBSCRIPT, font.m_bSubscript);
    m_tab->ChangeSetting(SETTING_FONT_SUPERSCRIPT, font.m_bSuperscript);
}

void CPropertiesTabConfigurator::SendBrush(const SDBrushConfigure& brush)
{
    m_tab->ChangeSetting(SETTING_SOLID_FILL, brush);
    m_tab->ChangeSetting(SETTING_GRADIENT_FILL, brush);
    m_tab->ChangeSetting(SETTING_PATTERN_FILL, brush);
    m_tab->ChangeSetting(SETTING_IMAGE_FILL, brush);
}

void CPropertiesTabConfigurator::SendTextEditingValues()
{
    IAnnotation4Base* object = m_editedText.p;
    if (!object)
        return;
    CColorProp colour(1, static_cast<ULONG>(-2));
    if (object->GetProperty(&colour) == 0)
        m_tab->ChangeSetting(SETTING_OUTLINE_COLOR, static_cast<unsigned long>(colour.GetValue()));
    const float scale = TextScaleOf(object);
    CFontInfoProp font(kFont);
    if (object->GetProperty(&font) == 0)
        SendFont(font.GetValue(), scale);
}

void CPropertiesTabConfigurator::SendSelectionValues(boost::shared_ptr<INotePageController>& controller)
{
    boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
    auto read = [&](CAnnProp& property) { return selection->GetSelectedItemsProperty(&property); };

    SendColours(*m_tab, read);
    SendWidthAndAlpha(*m_tab, read);
    SendCapsAndDash(*m_tab, read);

    float scale = 1.0f;
    CAtlArray<ANNOTATION_ID> texts;
    selection->GetSelectedTextAnnotations(texts);
    if (!texts.IsEmpty() && m_document && m_document->GetPageListModel()) {
        boost::shared_ptr<INotePageModel> model =
            m_document->GetPageListModel()->GetPageModel(controller->GetUniquePageID());
        if (model)
            scale = TextScaleOf(model->FindInMasterList(texts[0]).p);
    }
    CFontInfoProp font(kFont);
    if (read(font) == 0)
        SendFont(font.GetValue(), scale);
    if (read(m_brush) == 0)
        SendBrush(m_brush.GetValue());

    CStringProp animation(65, CAtlString());
    CAtlString name = read(animation) == 0 ? animation.GetValue() : CAtlString();
    m_tab->ChangeSetting(SETTING_ANIMATION_TYPE, name);
    const struct { PROPERTYID id; unsigned long long setting; } longs[] = {
        {68, SETTING_ANIMATION_OPTIONS}, {67, SETTING_ANIMATION_SPEED},
        {69, SETTING_ANIMATION_OCCURS}, {70, SETTING_ANIMATION_REPEATS}};
    for (const auto& entry : longs) {
        CLongProp value(entry.id, 0);
        if (read(value) == 0)
            m_tab->ChangeSetting(entry.setting, static_cast<int>(value.GetValue()));
    }
    UpdateObjectTags();
    const struct { PROPERTYID id; unsigned long long setting; } floats[] = {
        {126, SETTING_GRAPH_X_MIN}, {127, SETTING_GRAPH_X_MAX}, {130, SETTING_GRAPH_X_STEP},
        {128, SETTING_GRAPH_Y_MIN}, {129, SETTING_GRAPH_Y_MAX}, {131, SETTING_GRAPH_Y_STEP}};
    for (const auto& entry : floats) {
        CFloatProp value(entry.id, 0.0f);
        if (read(value) == 0)
            m_tab->ChangeSetting(entry.setting, value.GetValue());
    }
    const struct { PROPERTYID id; unsigned long long setting; } bools[] = {
        {132, SETTING_GRAPH_HORIZONTAL_GRIDLINES}, {133, SETTING_GRAPH_VERTICAL_GRIDLINES},
        {137, SETTING_GRAPH_SHOW_NUMBERS}, {138, SETTING_GRAPH_SHOW_POINTS}};
    for (const auto& entry : bools) {
        CBoolProp value(entry.id, false);
        if (read(value) == 0)
            m_tab->ChangeSetting(entry.setting, value.GetValue());
    }
    const struct { PROPERTYID id; unsigned long long setting; } strings[] = {
        {134, SETTING_GRAPH_LABEL1}, {135, SETTING_GRAPH_LABEL2}, {136, SETTING_GRAPH_TITLE}};
    for (const auto& entry : strings) {
        CStringProp value(entry.id, CAtlString());
        if (read(value) == 0) {
            CAtlString text = value.GetValue();
            m_tab->ChangeSetting(entry.setting, text);
        }
    }
}

void CPropertiesTabConfigurator::SendToolValues(TOOL tool, POINTER_ID pointer)
{
    boost::shared_ptr<IToolManager> tools = pGlobalToolManager;
    if (!tools || tool == TOOL_SELECTION || tool == TOOL_ERASER)
        return;
    if (tool == TOOL_FILL) {
        CLongProp alpha(4, 0);
        if (tools->GetCurrentToolProperty(&alpha) == 0)
            m_tab->ChangeSetting(SETTING_TRANSPARENCY, static_cast<int>(alpha.GetValue()));
        if (tools->GetCurrentToolProperty(&m_brush) == 0)
            SendBrush(m_brush.GetValue());
        return;
    }
    CComPtr<IAnnotation4Base> prototype = tools->CreateToolPrototype(pointer, boost::shared_ptr<ITempFileManager>());
    if (!prototype)
        return;
    auto read = [&](CAnnProp& property) { return prototype->GetProperty(&property); };
    SendColours(*m_tab, read);
    SendWidthAndAlpha(*m_tab, read);
    CLongProp fade(163, 0);
    if (read(fade) == 0)
        m_tab->ChangeSetting(SETTING_FADE_TIME, static_cast<int>(fade.GetValue()));
    CBoolProp fadeOn(168, false);
    if (tool == TOOL_PEN && read(fadeOn) == 0)
        m_tab->ChangeSetting(SETTING_FADE_ENABLE, fadeOn.GetValue());
    SendCapsAndDash(*m_tab, read);
    CFontInfoProp font(kFont);
    if (read(font) == 0)
        SendFont(font.GetValue(), 1.0f);
    if (read(m_brush) == 0)
        SendBrush(m_brush.GetValue());
}

void CPropertiesTabConfigurator::SetCurrentPropertyValues(boost::shared_ptr<INotePageController>& controller,
                                                          TOOL tool, POINTER_ID pointer)
{
    if (!m_tab)
        return;
    const QScopedValueRollback<bool> showing(m_bShowingValues, true);
    if (m_textEditing) {
        SendTextEditingValues();
        return;
    }
    if (!controller)
        return;
    boost::shared_ptr<INotePageSelection> selection = controller->GetAllUsersPageSelection();
    boost::shared_ptr<CNotePageSelection> concrete = boost::dynamic_pointer_cast<CNotePageSelection>(selection);
    const bool selected = selection && (selection->GetCount() > 0 || selection->IsTableSelection() ||
                                        (concrete && concrete->IsBackgroundSelected()));
    if (selected)
        SendSelectionValues(controller);
    else
        SendToolValues(tool, pointer);
}

void CPropertiesTabConfigurator::SetCurrentPropertyValues(CComPtr<IRichEditWrapper> const& service)
{
    m_showsText = false;
    m_font = CFontInfo();
    if (!service)
        return;
    CFontInfoProp font(kFont);
    if (FAILED(service->GetSelectedItemsProperty(&font)))
        return;
    m_font = font.m_value;
    m_showsText = true;
    if (!m_tab || !m_textEditing)
        return;
    const QScopedValueRollback<bool> showing(m_bShowingValues, true);
    const CFontInfo& info = font.m_value;
    const DWORD mask = info.m_dwValidFields;
    if (mask & PROPTAB_FONT_FACE) {
        CAtlString face = info.m_strFace;
        m_tab->ChangeSetting(SETTING_FONT_FACE, face);
    }
    if (mask & PROPTAB_FONT_SIZE)
        m_tab->ChangeSetting(SETTING_FONT_SIZE, info.m_fSize * TextScaleOf(m_editedText.p));
    if (mask & PROPTAB_FONT_BOLD)
        m_tab->ChangeSetting(SETTING_FONT_BOLD, info.m_bBold);
    if (mask & PROPTAB_FONT_ITALIC)
        m_tab->ChangeSetting(SETTING_FONT_ITALIC, info.m_bItalic);
    if (mask & PROPTAB_FONT_UNDERLINE)
        m_tab->ChangeSetting(SETTING_FONT_UNDERLINE, info.m_bUnderline);
    if (mask & PROPTAB_FONT_SUB_SUPER) {
        m_tab->ChangeSetting(SETTING_FONT_SUBSCRIPT, info.m_bSubscript);
        m_tab->ChangeSetting(SETTING_FONT_SUPERSCRIPT, info.m_bSuperscript);
    }
    if (mask & PROPTAB_FONT_COLOR)
        m_tab->ChangeSetting(SETTING_OUTLINE_COLOR, static_cast<unsigned long>(info.m_crColor));
}

void CPropertiesTabConfigurator::OnTextEditSelectionChange(CComPtr<IRichEditWrapper> const& service)
{
    SetCurrentPropertyValues(service);
}

void CPropertiesTabConfigurator::ClearSavedTool()
{
    if (m_tab)
        m_tab->SetSaveToolSettingsVisible(false);
    m_savedTool.Release();
    m_savedToolType = static_cast<TOOL>(0);
    m_savedToolIndex = -1;
    m_savedToolPointer = POINTER_ID(-1);
}

void CPropertiesTabConfigurator::RecordSavedTool(unsigned long long viewCases, TOOL tool, POINTER_ID pointer,
                                                 int menuIndex)
{
    boost::shared_ptr<IToolManager> tools = pGlobalToolManager;
    if (!PropTabMasksMatch(viewCases, VIEWCASES_SAVABLE_TOOLS) || !tools) {
        ClearSavedTool();
        return;
    }
    if (m_tab)
        m_tab->SetSaveToolSettingsVisible(true);
    m_savedTool = tools->CreateToolPrototype(pointer, boost::shared_ptr<ITempFileManager>());
    m_savedToolType = tool;
    m_savedToolIndex = menuIndex;
    m_savedToolPointer = pointer;
}

void CPropertiesTabConfigurator::OnSelectionChangedEvent(PAGE_ID page)
{
    if (!m_document || !m_document->GetPageListController())
        return;
    boost::shared_ptr<INotePageController> controller = m_document->GetPageListController()->GetPageController(page);
    const unsigned long long cases = CalculateCurrentViewCases(controller);
    SetCurrentPropertyValues(controller, static_cast<TOOL>(0), POINTER_ID(-1));
    if (m_tab && !PropTabMasksMatch(cases, VIEWCASES_SAVABLE_TOOLS))
        ClearSavedTool();
    if (cases != m_lastViewCases) {
        m_lastViewCases = cases;
        LayoutPropertiesTab(cases);
    }
}

void CPropertiesTabConfigurator::OnTextEditingStartEvent(CComPtr<IAnnotation4Base>& object)
{
    if (!m_tab || m_textEditing)
        return;
    m_textEditing = true;
    m_editedText = object;
    boost::shared_ptr<INotePageController> controller = CurrentPageController();
    if (!controller)
        return;
    SetCurrentPropertyValues(controller, static_cast<TOOL>(0), POINTER_ID(-1));
    m_tab->SetSaveToolSettingsVisible(false);
    m_tab->SetSaveToolSettingsEnabled(false, 0, false);
    LayoutPropertiesTab(VIEWCASE_TEXT_EDITING);
}

void CPropertiesTabConfigurator::OnTextEditingEndEvent()
{
    boost::shared_ptr<IToolManager> tools = pGlobalToolManager;
    if (!m_textEditing || !tools)
        return;
    m_textEditing = false;
    m_editedText.Release();
    boost::shared_ptr<INotePageController> controller = CurrentPageController();
    if (!controller)
        return;
    const unsigned long long cases = CalculateCurrentViewCases(controller);
    const TOOL tool = tools->GetCurrentTool();
    const POINTER_ID pointer = tools->GetLastReceivedPointerID();
    SetCurrentPropertyValues(controller, tool, pointer);
    auto* manager = dynamic_cast<CToolManager*>(tools.get());
    const int index =
        manager ? static_cast<int>(manager->GetCurrentSelectedToolIndex(tool, tools->GetLastMouseEventInputID())) : -1;
    RecordSavedTool(cases, tool, pointer, index);
    if (m_tab)
        m_tab->SetSaveToolSettingsEnabled(false, 0, false);
    LayoutPropertiesTab(cases);
}

void CPropertiesTabConfigurator::OnTextResizeEvent(CComPtr<IAnnotation4Base>& object)
{
    if (!m_tab || !object)
        return;
    const float scale = TextScaleOf(object.p);
    CFontInfoProp font(kFont);
    if (object->GetProperty(&font) == 0)
        m_tab->ChangeSetting(SETTING_FONT_SIZE, font.GetValue().m_fSize * scale);
}

void CPropertiesTabConfigurator::OnCurrentToolChange(TOOL tool, POINTER_ID pointer)
{
    boost::shared_ptr<IToolManager> tools = pGlobalToolManager;
    if (!m_tab || !tools)
        return;
    auto* manager = dynamic_cast<CToolManager*>(tools.get());
    const int index = manager ? static_cast<int>(manager->GetCurrentSelectedToolIndex(tool, tools->GetInputID(pointer)))
                              : -1;
    if (tool != m_lastTool)
        m_lastTool = tool;
    else if (index == -1)
        return;
    if (!m_document || !m_document->GetDocUIState() || m_document->GetDocUIState()->GetCurrentPage().IsEmpty())
        return;
    boost::shared_ptr<INotePageController> controller = CurrentPageController();
    if (!controller)
        return;
    const unsigned long long cases = CalculateCurrentViewCases(controller);
    SetCurrentPropertyValues(controller, tool, pointer);
    RecordSavedTool(cases, tool, pointer, index);
    m_tab->SetSaveToolSettingsEnabled(false, 0, false);
    LayoutPropertiesTab(cases);
}
