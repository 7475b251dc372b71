/*
 * Carries a value changed on the properties tab into the document, and keeps the tab showing what
 * the document holds. A change enters through OnPropertyChanged, which sends it to the text being
 * edited or, sorted by property number, through CPropertiesTabHelper to the current context; a
 * refusal fills the tab again from the current page. Selection, tool and document changes travel
 * the other way, through the configurator. Both directions share the document given to
 * SetDocument, which may be empty, and the configurator made in the constructor. Scripts,
 * animation lists and saved tools go through global objects instead.
 */
#include "Properties.h"

#include <QtGlobal>

#include <cstring>

#include "AnimationUIController.h"
#include "FoliosetNotifier.h"
#include "FontInfoProp.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "IRichEditWrapper.h"
#include "IToolManager.h"
#include "PropertiesTab.h"
#include "PropertiesTabConfigurator.h"
#include "PropertiesTabHelper.h"
#include "RichEditWrapper.h"
#include "Scripting.h"
#include "ToolManager.h"
#include "WhiteBoardView.h"
#include "AnnotationArray.h"
#include "DrawingTool.h"
#include "ExternalDataConverter.h"
#include "OVAppInfo.h"
#include "OVFileConvertor.h"
#include "QMimeDataUtils.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>


CProperties::CProperties()
    : m_configurator(new CPropertiesTabConfigurator())
{
}

void CProperties::OnTextEditSelectionChange(CComPtr<IRichEditWrapper> const& service)
{
    if (m_configurator)
        m_configurator->SetCurrentPropertyValues(service);
}

void CProperties::SetDocument(boost::shared_ptr<IFoliosetDocument> const& document)
{
    // The member changes before Register runs, so a call back into this object from there would
    // already find the new document.
    m_document = document;
    if (m_configurator)
        m_configurator->Register(document);
}

void CProperties::OnCurrentToolChange(TOOL tool, POINTER_ID pointer)
{
    if (m_configurator)
        m_configurator->OnCurrentToolChange(tool, pointer);
}

void CProperties::RefreshPropTabLayout()
{
    if (m_configurator)
        m_configurator->RefreshPropTabLayout();
}

void CProperties::SetPropertiesTab(boost::shared_ptr<CPropertiesTab>& tab)
{
    if (m_configurator)
        m_configurator->SetPropertiesTab(tab);
}

void CProperties::OnPropertyChanged(CAnnProp const& property, bool apply, boost::shared_ptr<CPropertiesTab> tab)
{
    // The tab showing the selection's values (a style button set to its
    // font announces a toggle) is not the teacher changing them: written
    // back, it would leave a step, and one made inside an undo or a redo.
    if (m_configurator && m_configurator->IsShowingValues())
        return;
    // Only the branch for selected objects changes this. A text edit reports nothing, so it never
    // causes the refresh below.
    HRESULT result = S_OK;
    {
        // One selection-changed event per page once the change is written.
        CFoliosetNotifier* notifier = m_document ? m_document->GetNotifier() : nullptr;
        // The inner braces end the batch before the result is tested, so ShowCurrentValues runs
        // after the batched events and not among them.
        CFoliosetNotifier::CAutoBatchSelectionChangedEvents batch(notifier);
        // While text is edited the change goes to the editor alone, and apply plays no part there.
        if (m_configurator && m_configurator->IsCurrentlyTextEditing())
            HandleTextEditPropertyChanged(property);
        else
            result = HandlePropertyChanged(property, apply, apply);
    }
    // What the page did not take leaves it, and its events, as they were:
    // the tab shows again what the page holds, not the value chosen.
    if (result != S_OK)
        ShowCurrentValues();
    // Without a tab the value is still written; only the Save state and the group selection are
    // left alone.
    if (!tab)
        return;
    UpdateSaveToolSettings(property, tab);
    // Selecting the shown group again refreshes it with the new values.
    if (boost::shared_ptr<CPropertiesTabGroup>& group = tab->GetSelectedPropertyGroup()) {
        // A named copy, because SetSelectedPropertyGroup takes a non-const reference.
        CAtlString title = group->GetTitle();
        tab->SetSelectedPropertyGroup(title);
    }
}

// Enables saving when at least one visible control on the tab differs from the saved tool, and
// disables it otherwise.
void CProperties::UpdateSaveToolSettings(CAnnProp const& property, boost::shared_ptr<CPropertiesTab> const& tab)
{
    boost::shared_ptr<IToolManager> tools = pGlobalToolManager;
    if (!tools || !m_configurator)
        return;
    POINTER_ID pointer = POINTER_ID(-1);
    INPUT_ID input = INPUT_ID(-1);
    tools->GetLastMouseEventInfo(pointer, input);
    CComPtr<IAnnotation4Base>& saved = m_configurator->GetCurrentSavedTool();
    // With no saved tool there is nothing to compare with, which counts as no difference.
    bool differs = saved ? tab->DoSettingsDifferFromTool(saved) : false;
    // The last argument must be true: with false the tab ignores the call.
    tab->SetSaveToolSettingsEnabled(differs, property.GetPropertyID(), true);
}

// Sorts the change by property number to the helper that can write it. Anything but S_OK makes the
// caller show the page's own values again.
HRESULT CProperties::HandlePropertyChanged(CAnnProp const& property, bool flag1, bool flag2)
{
    const PROPERTYID code = property.GetPropertyID();
    // These numbers are written with both flags true, whatever the caller passed. Among them are
    // the outline colour (1), fill colour (2), thickness (3), line caps and style (19 to 21) and
    // the brush (81).
    const bool plain = (code >= 1 && code <= 3) || (code >= 19 && code <= 21) || code == 81
                       || (code >= 126 && code <= 139) || code == 163 || code == 168;
    if (plain)
        return CPropertiesTabHelper::SetPropertyIntoCurrentContext(m_document, property, true, true);
    // Transparency is the one property that passes the caller's flags on. With apply false it is
    // sent with false and false, while a thickness change with the same apply is sent with true
    // and true.
    if (code == 4)
        return CPropertiesTabHelper::SetPropertyIntoCurrentContext(m_document, property, flag1, flag2);
    if (code == 28)
        return CPropertiesTabHelper::SetTextPropertyIntoCurrentContext(
            m_document, property, m_configurator && m_configurator->IsCurrentlyTextEditing());
    // The range has a gap: 65 and 67 to 70 are taken here, but 66 falls through to the message
    // below.
    if (code == 65 || (code >= 67 && code <= 70))
        return CPropertiesTabHelper::SetAnimationPropertyIntoCurrentContext(m_document, property);
    qDebug("Properties: Unhandled property change");
    // An unknown number counts as success, so the tab keeps the value the user chose.
    return S_OK;
}

void CProperties::ShowCurrentValues()
{
    boost::shared_ptr<IDocumentUIState> state = m_document ? m_document->GetDocUIState() : nullptr;
    boost::shared_ptr<IPageListController> pages = m_document ? m_document->GetPageListController() : nullptr;
    if (!m_configurator || !state || !pages)
        return;
    // The values are read as for the selection tool, with -1 as the pointer. If any link from the
    // document to the page's controller is missing, the tab stays as it is.
    boost::shared_ptr<INotePageController> controller = pages->GetPageController(state->GetCurrentPage());
    if (controller)
        m_configurator->SetCurrentPropertyValues(controller, TOOL_SELECTION, POINTER_ID(-1));
}

// Only the colour (1) and the font (28) reach the editor; any other number is dropped without a
// word.
void CProperties::HandleTextEditPropertyChanged(CAnnProp const& property)
{
    const PROPERTYID code = property.GetPropertyID();
    if (code == 1) {
        CComPtr<IRichEditWrapper> box = GetEditingBox();
        // The colour may arrive as a colour property or as a plain long. Both end in the same
        // call, and a property of any other type is ignored.
        if (auto const* colour = dynamic_cast<CColorProp const*>(&property)) {
            if (box)
                box->SetTextColor(colour->GetValue());
        } else if (auto const* value = dynamic_cast<CLongProp const*>(&property)) {
            if (box)
                box->SetTextColor(static_cast<unsigned long>(value->GetValue()));
        }
        return;
    }
    if (code != 28)
        return;
    auto const* fontProperty = dynamic_cast<CFontInfoProp const*>(&property);
    if (!fontProperty)
        return;
    // Works on a copy, so the values stay the same through all the edits below.
    CFontInfo font(fontProperty->GetValue());
    // Each bit says that one font field was really set. Only those are written, so turning on bold
    // leaves the face and size of the text alone.
    const DWORD mask = font.m_dwValidFields;
    // Each call asks for the editor afresh: an edit may end the editing.
    auto edit = [this](auto&& call) {
        CComPtr<IRichEditWrapper> box = GetEditingBox();
        if (box)
            call(*box);
    };
    // The bit decides whether bold is touched, and m_bBold to what: the bit set with m_bBold false
    // turns bold off, the bit clear leaves it as it is.
    if (mask & 0x1)
        edit([&](IRichEditWrapper& box) { box.SetFontStyleBold(font.m_bBold); });
    if (mask & 0x2)
        edit([&](IRichEditWrapper& box) { box.SetFontStyleItalic(font.m_bItalic); });
    if (mask & 0x4)
        edit([&](IRichEditWrapper& box) { box.SetFontStyleUnderline(font.m_bUnderline); });
    // Covers two bits, 0x10000 and 0x20000, and either one is enough to enter. The two styles are
    // handled as one choice: subscript wins if both are set, and with neither set a single call
    // with false is made.
    if (mask & 0x30000) {
        edit([&](IRichEditWrapper& box) {
            if (font.m_bSubscript)
                box.SetFontStyleSubscript(true);
            else if (font.m_bSuperscript)
                box.SetFontStyleSuperscript(true);
            else
                box.SetFontStyleSubscript(false);
        });
    }
    if (mask & 0x20000000)
        edit([&](IRichEditWrapper& box) { box.SetFontFace(font.m_strFace); });
    // The cast drops a fraction, so a size of 10.5 reaches the editor as 10.
    if (mask & 0x80000000)
        edit([&](IRichEditWrapper& box) { box.SetFontSize(static_cast<int>(font.m_fSize)); });
}

CComPtr<IRichEditWrapper> CProperties::GetEditingBox()
{
    CWhiteBoardView* view = CWhiteBoardView::instance();
    CRichEditWrapper* editor = view ? view->GetTextEditWrapper() : nullptr;
    return CComPtr<IRichEditWrapper>(editor);
}

AnimationUIController* CProperties::GetAnimationUIController()
{
    // Looked up on first use and then kept. As long as the lookup gives null, the next call tries
    // again.
    if (!m_animations)
        m_animations = Scripting::GetAnimationUIController();
    return m_animations;
}

void CProperties::OnRunRubyScript(char const* script)
{
    if (!script)
        return;
    CFoliosetNotifier* notifier = m_document ? m_document->GetNotifier() : nullptr;
    // The notifier hears of the recording before the script runs. The test is a plain search of
    // the text, so a script that holds both names sends action 1 and then action 2.
    if (notifier && std::strstr(script, "start_recording"))
        notifier->PageRecordingAction(PAGE_RECORDING_ACTION(1));
    if (notifier && std::strstr(script, "stop_recording"))
        notifier->PageRecordingAction(PAGE_RECORDING_ACTION(2));
    // Runs with or without a document; only the notices above need one.
    Scripting::run_ruby_script(script);
}

void CProperties::GetAvailableAnimations(CAtlArray<CAtlString>& names)
{
    if (AnimationUIController* animations = GetAnimationUIController())
        animations->GetAvailableAnimations(names);
}

void CProperties::GetAvailableOptionsForAnimation(CAtlString animation, CAtlArray<CAtlString>& options)
{
    if (AnimationUIController* animations = GetAnimationUIController())
        animations->GetAvailableOptionsForAnimation(animation, options);
}

CAnnProp* CProperties::PropertyForAnimation(CAtlString animation)
{
    AnimationUIController* animations = GetAnimationUIController();
    return animations ? animations->PropertyForAnimation(animation) : nullptr;
}

CLongProp* CProperties::PropertyForOption(CAtlString animation, CAtlString option)
{
    AnimationUIController* animations = GetAnimationUIController();
    // The result is owned here until its type is known. A long property passes to the caller, and
    // any other is deleted, which does nothing for null.
    CAnnProp* made = animations ? animations->PropertyForOption(animation, option) : nullptr;
    if (auto* value = dynamic_cast<CLongProp*>(made))
        return value;
    delete made;
    return nullptr;
}

// Rebuilds the whole menu list for one kind of tool: the remembered place gets a prototype of the
// tool as it is now, and the others get prototypes of their own copies. The list is then stored
// and the tool selected again.
void CProperties::OnSaveToolSettings()
{
    auto manager = boost::dynamic_pointer_cast<CToolManager>(pGlobalToolManager);
    if (!manager || !m_configurator)
        return;
    const TOOL kind = m_configurator->GetCurrentSavedToolType();
    // May be negative: the cast to unsigned below turns -1 into a very large number, which lies
    // past the list. With five tools, index 2 targets place 2, while -1 targets the unmapped
    // tool's place.
    const int index = m_configurator->GetCurrentSavedToolIndex();
    const POINTER_ID pointer = m_configurator->GetCurrentSavedToolPointerID();
    CAtlArray<boost::shared_ptr<CDrawingTool>> tools;
    manager->GetCopyOfToolsForMenu(kind, tools);
    // A remembered place past the list is the tool that no menu entry holds.
    const size_t target = static_cast<unsigned>(index) < tools.GetCount()
                              ? static_cast<size_t>(index)
                              : static_cast<size_t>(manager->GetUnmappedToolIndex(kind));
    CAnnotationArray prototypes;
    // Here i counts places in tools, as target does. Empty entries are skipped, so the prototypes
    // may be fewer and their places may differ.
    for (size_t i = 0; i < tools.GetCount(); ++i) {
        if (!tools[i])
            continue;
        CComPtr<IAnnotation4Base> prototype =
            i == target ? manager->CreateToolPrototype(pointer, boost::shared_ptr<ITempFileManager>())
                        : tools[i]->CreateToolPrototype(boost::shared_ptr<ITempFileManager>());
        if (prototype)
            prototypes.Add(prototype);
    }
    // An empty result is not stored, so the customised tools are not replaced by nothing.
    if (!tools.IsEmpty() && !prototypes.IsEmpty())
        manager->SetCustomizedTools(kind, prototypes);
    // Uses the remembered index, not target, and runs even when nothing was stored.
    manager->OnToolSelectedFromMenu(kind, index);
}

QString CProperties::AskForImageFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter);
}

void CProperties::WarnFileNotFound()
{
    QMessageBox::warning(nullptr, OVAppInfo::applicationName(),
                         QCoreApplication::translate("CProperties", "Could not find the specified file."),
                         QMessageBox::Ok);
}

// Leaves the brush untouched on each path that returns false. Only a missing file is reported to
// the user; a cancelled chooser and a missing working folder are silent.
bool CProperties::OnQueryBrush(eSDBrushType, SDBrushConfigure& brush)
{
    // Whatever the fill, only an image can be its content.
    const QString chosen = AskForImageFile(QCoreApplication::translate("CProperties", "Open"),
                                           OVAppInfo::getLastBrowsedDirectory(),
                                           MimeUtils::getFileFilterString(QList<eFoliosetFileType>() << eImageFile, true));
    if (chosen.isEmpty())
        return false;
    if (!QFileInfo::exists(chosen)) {
        WarnFileNotFound();
        return false;
    }
    ITempFileManager* folder = m_document ? m_document->GetTempFileManager() : nullptr;
    if (!folder)
        return false;
    CExternalDataConverter converter(false, 0, 0);
    // The document's working folder is only lent for the conversion.
    const boost::shared_ptr<ITempFileManager> lent(folder, [](ITempFileManager*) {});
    COrvelFilePathArray files;
    files.Add(COrvelFilePath(CAtlString(chosen)));
    OVFileConvertor runner;
    CAnnotationArray none;
    // Must come before BuildBrush, since it gives the converter the folder and the one chosen file
    // to work on.
    converter.InitializeToTempFileManager(lent, files, &runner, nullptr, none);
    converter.BuildBrush(brush);
    return true;
}
