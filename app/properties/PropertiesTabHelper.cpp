/*
 * Carries edits made in the properties tab to the current page's selection or to the current tool,
 * and reads values back from the same places. Both directions first resolve a Context from the
 * document. Writing then chooses its target by the current tool, while reading prefers a selection
 * that holds objects or table cells and turns to the tool otherwise. Selection writes run inside
 * one undo command, whose effect on the undo count tells whether anything changed. Property arrays
 * hold owning raw pointers, which the function that created the array releases after the call.
 */
#include "PropertiesTabHelper.h"

#include <functional>

#include "FontInfoProp.h"
#include "IDocumentUIState.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "IPageListController.h"
#include "NotePageSelection.h"
#include "PropertiesTabTypes.h"
#include "ResourceManagerFactory.h"
#include "IToolManager.h"
#include "UndoRedoManager.h"

namespace {

// Starting a command and deleting its step both pass this type, so the two calls have to keep
// using the same value.
const tagUNDOREDOTYPE kPropertyChangeUndo = static_cast<tagUNDOREDOTYPE>(42);
const PROPERTYID kFontProperty = 28;
const PROPERTYID kAnimationName = 65;
const PROPERTYID kTransparency = 4;
// Size, bold, italic, underline, sub/superscript and face: what a font
// change of the tab can carry.
const unsigned long kEditableFontFields = 0xa0030007UL;

// Where an edit of the tab lands: the current page's controller, the
// pointer of the last mouse event with its tool, and the selection.
struct Context {
    boost::shared_ptr<INotePageController> controller;
    boost::shared_ptr<IToolManager> tools;
    POINTER_ID pointer = 0;
    TOOL tool = TOOL_SELECTION;
    boost::shared_ptr<CNotePageSelection> selection;

    bool HoldsObjects() const { return selection && selection->GetCount() > 0; }
    // Selected table cells can come with an object count of 0, so the count alone would miss them.
    bool HoldsObjectsOrCells() const { return selection && (selection->GetCount() > 0 || selection->IsTableSelection()); }
};

// On false the context is incomplete and must not be used. On true the controller is set, but
// tools and selection may still be null, so callers test them.
bool FindContext(boost::shared_ptr<IFoliosetDocument>& document, Context& context)
{
    if (!document)
        return false;
    boost::shared_ptr<IDocumentUIState> state = document->GetDocUIState();
    boost::shared_ptr<IPageListController> pages = document->GetPageListController();
    if (!state || !pages)
        return false;
    context.controller = pages->GetPageController(state->GetCurrentPage());
    if (!context.controller)
        return false;
    // Without a tool manager the defaults stay, pointer 0 and TOOL_SELECTION, so an edit is then
    // directed at the selection.
    context.tools = pGlobalToolManager;
    if (context.tools) {
        INPUT_ID input = 0;
        context.tools->GetLastMouseEventInfo(context.pointer, input);
        context.tool = context.tools->GetCurrentTool(context.pointer);
    }
    context.selection =
        boost::dynamic_pointer_cast<CNotePageSelection>(context.controller->GetPageSelectionForInputType(context.pointer));
    // When the pointer of the last mouse event has no objects selected, the selection of all users
    // stands in for it.
    if (!context.selection || context.selection->GetCount() == 0)
        context.selection = boost::dynamic_pointer_cast<CNotePageSelection>(context.controller->GetAllUsersPageSelection());
    return true;
}

// Needs at least one property, since the first one decides the call for the whole list; fonts and
// other properties must therefore not be mixed. Returns S_FALSE when nothing is selected or no
// undo step resulted, and passes a failure on unchanged.
HRESULT WriteToSelection(boost::shared_ptr<IFoliosetDocument>& document, Context& context,
                         CAtlArray<CAnnProp*>& properties, bool keepUndo)
{
    CNotePageSelection* selection = context.selection.get();
    if (selection == nullptr ||
        (selection->GetCount() == 0 && !selection->IsBackgroundSelected() && !selection->IsTableSelection()))
        return S_FALSE;
    CAtlArray<ANNOTATION_ID> ids;
    selection->GetSelection(ids);
    CUndoRedoManager* undo = document->GetUndoRedoManager();
    const unsigned before = undo ? undo->GetUndoCount() : 0;
    // The command belongs to the pointer that owns the selection, which after the fallback to all
    // users need not be the pointer in the context.
    const POINTER_ID owner = selection->GetSelectionPointerID();
    const int command = undo ? undo->StartCommand(kPropertyChangeUndo, ids, owner, 0) : -1;
    const HRESULT result = properties[0]->GetPropertyID() == kFontProperty
                               ? selection->DoPutSelectedItemsTextProperties(properties, POINTER_ID(-1))
                               : selection->DoPutSelectedItemsProperties(properties, POINTER_ID(-1));
    // Stays true without an undo manager, as there is no count to compare and the result of the
    // write has to stand alone.
    bool changed = true;
    if (undo) {
        undo->FinishCommand(command, owner);
        // A change leaves its step; one refused (a page kept as stored)
        // leaves the page and its undo as they were.
        changed = undo->GetUndoCount() > before;
        // Only a step that this write added is dropped. With a count of 3 before and 3 after,
        // there is none of its own to delete.
        if (!keepUndo && changed)
            undo->DeleteRecentlyUndoCommand(kPropertyChangeUndo);
    }
    // Read as (FAILED(result) || changed) ? result : S_FALSE, so an error is reported even when no
    // undo step was left.
    return FAILED(result) || changed ? result : S_FALSE;
}

// Objects and tools hold their transparency as a long value, while the
// properties window reports its slider as a colour value: taken as it came,
// the change was refused by every object and tool and the slider did nothing.
CAnnProp* AsStoredValue(CAnnProp const& property)
{
    // A colour value of 128 becomes a long of 128; other properties are cloned as they are. Either
    // way the caller owns the new object.
    const CColorProp* colour = PropAs<CColorProp>(property);
    if (property.GetPropertyID() == kTransparency && colour != nullptr)
        return new CLongProp(kTransparency, static_cast<LONG>(colour->m_value));
    return property.Clone();
}

void ReleaseAll(CAtlArray<CAnnProp*>& properties)
{
    for (size_t i = 0; i < properties.GetCount(); ++i)
        delete properties[i];
    properties.RemoveAll();
}

// Appends the value when it was read, else drops it.
void Keep(CAtlArray<CAnnProp*>& fonts, CFontInfoProp* font, HRESULT read)
{
    // S_FALSE counts as not read, although it is a success code. The font is owned by the array or
    // deleted here, so callers must not touch it afterwards.
    if (read == S_OK)
        fonts.Add(font);
    else
        delete font;
}

} // namespace

HRESULT CPropertiesTabHelper::SetPropertyIntoCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                            CAnnProp const& property, bool keepUndo, bool toTool)
{
    CAtlArray<CAnnProp*> properties;
    properties.Add(AsStoredValue(property));
    // The last argument keeps the text tool from being treated as the selection tool, so with it
    // active the property can only reach the tool.
    const HRESULT result = SetPropertyIntoCurrentContextHelper(document, properties, keepUndo, toTool, false);
    ReleaseAll(properties);
    return result;
}

HRESULT CPropertiesTabHelper::SetPropertyIntoCurrentContextHelper(boost::shared_ptr<IFoliosetDocument>& document,
                                                                  CAtlArray<CAnnProp*>& properties, bool keepUndo,
                                                                  bool toTool, bool textToolAsSelection)
{
    Context context;
    // The empty check comes first because both targets below index properties[0].
    if (properties.IsEmpty() || !FindContext(document, context))
        return S_FALSE;
    if (context.tool == TOOL_SELECTION || (context.tool == TOOL_TEXT && textToolAsSelection))
        return WriteToSelection(document, context, properties, keepUndo);
    // A tool takes only the first property of the list. S_OK below does not reflect the tool's
    // answer, and is also returned when toTool is false.
    if (toTool && context.tools)
        context.tools->PutCurrentToolProperty(context.pointer, *properties[0]);
    return S_OK;
}

HRESULT CPropertiesTabHelper::GetPropertyFromCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                            CAnnProp& property)
{
    Context context;
    if (!FindContext(document, context))
        return S_FALSE;
    if (context.HoldsObjectsOrCells())
        return context.selection->GetSelectedItemsProperty(&property);
    return context.tools ? context.tools->GetCurrentToolProperty(&property) : S_FALSE;
}

// Appends one font for each selected text that can be read, and the caller owns them. Selected
// objects without any text leave the list as it was, because the tool is asked only when neither
// objects nor cells are selected.
void CPropertiesTabHelper::GetTextPropertiesFromCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                               CAtlArray<CAnnProp*>& fonts)
{
    Context context;
    if (!FindContext(document, context))
        return;
    if (context.HoldsObjectsOrCells()) {
        CAtlArray<ANNOTATION_ID> texts;
        context.selection->GetSelectedTextAnnotations(texts);
        for (size_t i = 0; i < texts.GetCount(); ++i) {
            CFontInfoProp* font = new CFontInfoProp(kFontProperty);
            Keep(fonts, font, context.selection->GetAnnotationProperty(texts[i], font));
        }
        // Cells selected without text annotations are represented by a single font read for the
        // selection as a whole.
        if (texts.IsEmpty() && context.selection->IsTableSelection()) {
            CFontInfoProp* font = new CFontInfoProp(kFontProperty);
            Keep(fonts, font, context.selection->GetSelectedItemsProperty(font));
        }
        return;
    }
    if (context.tools) {
        CFontInfoProp* font = new CFontInfoProp(kFontProperty);
        Keep(fonts, font, context.tools->GetCurrentToolProperty(font));
    }
}

HRESULT CPropertiesTabHelper::SetTextPropertyIntoCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                                CAnnProp const& font, bool textToolAsSelection)
{
    const CFontInfoProp* change = PropAs<CFontInfoProp>(font);
    if (change == nullptr || (change->m_value.m_dwValidFields & kEditableFontFields) == 0)
        return S_OK;
    const CFontInfo& from = change->m_value;
    const unsigned long mask = from.m_dwValidFields;
    CAtlArray<CAnnProp*> fonts;
    GetTextPropertiesFromCurrentContext(document, fonts);
    for (size_t i = 0; i < fonts.GetCount(); ++i) {
        CFontInfo& to = static_cast<CFontInfoProp*>(fonts[i])->m_value;
        // The font just read serves as a carrier: its fields are all marked invalid, then only
        // those named by the change are marked again. Making two texts of size 12 and 20 bold thus
        // sends two fonts with just the bold bit, and neither size is marked for writing.
        to.m_dwValidFields = 0;
        // Copies the fields of one mask bit when the change names it.
        auto take = [&](unsigned long bit, const std::function<void()>& copy) {
            if (mask & bit) {
                copy();
                to.m_dwValidFields |= bit;
            }
        };
        take(PROPTAB_FONT_SIZE, [&] { to.m_fSize = from.m_fSize; });
        take(PROPTAB_FONT_BOLD, [&] { to.m_bBold = from.m_bBold; });
        take(PROPTAB_FONT_ITALIC, [&] { to.m_bItalic = from.m_bItalic; });
        take(PROPTAB_FONT_UNDERLINE, [&] { to.m_bUnderline = from.m_bUnderline; });
        // One bit covers both flags, so they travel together: switching superscript on also
        // carries the change's subscript value.
        take(PROPTAB_FONT_SUB_SUPER, [&] {
            to.m_bSubscript = from.m_bSubscript;
            to.m_bSuperscript = from.m_bSuperscript;
        });
        take(PROPTAB_FONT_FACE, [&] {
            to.m_strFace = from.m_strFace;
            to.m_byCharSet = from.m_byCharSet;
        });
    }
    if (!fonts.IsEmpty())
        SetPropertyIntoCurrentContextHelper(document, fonts, true, true, textToolAsSelection);
    ReleaseAll(fonts);
    return S_OK;
}

HRESULT CPropertiesTabHelper::SetAnimationPropertyIntoCurrentContext(boost::shared_ptr<IFoliosetDocument>& document,
                                                                     CAnnProp const& property)
{
    const PROPERTYID id = property.GetPropertyID();
    if (id == kAnimationName) {
        const CStringProp* name = PropAs<CStringProp>(property);
        if (name == nullptr)
            return S_OK;
        // The tab hands over a displayed name, which is turned back into its untranslated form so
        // that the stored value does not depend on the interface language.
        CStringProp stored(kAnimationName,
                           CResourceManagerFactory::GetResourceManager()->GetUnTranslatedString(name->m_value));
        return SetPropertyIntoCurrentContext(document, stored, true, true);
    }
    // Other ids, such as 66 or 71, are accepted without effect.
    if (id < 67 || id > 70)
        return S_OK;
    CLongProp current(id, 0);
    const HRESULT read = GetPropertyFromCurrentContext(document, current);
    if (read != S_OK)
        return read;
    // An unchanged value ends here, before a write could open an undo command.
    if (current.IsEqual(property))
        return S_OK;
    return SetPropertyIntoCurrentContext(document, property, true, true);
}

HRESULT CPropertiesTabHelper::ChangeObjectTagsForContext(std::list<boost::shared_ptr<PropertiesTabTagElement>>&,
                                                         bool& changed)
{
    // The flag is set before the error return, so the caller finds a defined value; the tag list
    // is left untouched.
    changed = false;
    return E_NOTIMPL;
}
