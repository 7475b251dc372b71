/*
 * Binds the Ruby classes Document, App and Page to the document on screen. The static functions do
 * their work inside method_body, and the Init functions at the end register them under their Ruby
 * names. They look up the current page, controller or selection anew on each call, so a script's
 * object holds no native state except the @c_address that current_page gives a Page. Page objects
 * cross into Ruby by id through objectFor. Without a document or page a call gives nil, an empty
 * result or no action, while a change the model declines goes to raiseIfRefused.
 */
#include "ruby_document.h"

#include "FoliosetNotifier.h"
#include "IAnnotation4List.h"
#include "IFoliosetDocument.h"
#include "INotePageController.h"
#include "INotePageModel.h"
#include "INotePageSelection.h"
#include "ScriptingAccessors.h"
#include "ScriptingPropertyIds.h"
#include "annotationhelper.h"
#include "ruby_annotation.h"
#include "ruby_binding_support.h"
#include "ruby_core.h"
#include "ruby_refusals.h"

namespace Scripting {

// These stay nil until the matching Init function has run defineClass on them.
// newInstance(rb_cPage) in current_page therefore depends on Init_Page having run first.
VALUE rb_cDocument = Qnil;
VALUE rb_cApp = Qnil;
VALUE rb_cPage = Qnil;

namespace {

using RUBY_CPP::method_body;

// Scripts redraw a fixed area: the page width and a tall page.
constexpr tagRECT kRedrawArea{0, 0, 800, 2000};
// The GetAnnotationType values that membersOnPage unpacks; an object of any other type has no
// members to take off the page.
constexpr int kGroupType = 5;
constexpr int kTableType = 15;

// The result of the read is not checked: -1 is the id callers get when the property leaves the
// variable untouched.
ANNOTATION_ID idOf(IAnnotation4Base* object)
{
    LONG id = -1;
    readProperty<CLongProp>(object, PropertyId::ObjectId, id);
    return id;
}

// Gives nil when the lookup fills nothing in, so callers can pass the result straight on to the
// script.
VALUE objectFor(ANNOTATION_ID id)
{
    VALUE made = Qnil;
    get_annotation_for_annotation_id(id, made);
    return made;
}

// Null without a document, so each caller tests it before use.
CFoliosetNotifier* notifier()
{
    IFoliosetDocument* document = getCurrentDocument();
    return document ? document->GetNotifier() : nullptr;
}

// The page must not be null. Without a document there is no notifier and nothing is redrawn.
void redrawArea(INotePageModel* page)
{
    if (CFoliosetNotifier* events = notifier())
        events->RefreshScreen(page->GetUniquePageID(), kRedrawArea);
}

// An empty pointer without a current page; the callers treat that like a selection with nothing in
// it.
boost::shared_ptr<INotePageSelection> allUsersSelection()
{
    INotePageController* controller = getCurrentPageController();
    return controller ? controller->GetAllUsersPageSelection() : boost::shared_ptr<INotePageSelection>();
}

// Empties the selection without telling its listeners, runs the change on
// the current page and redraws it; a refused change raises.
template <class Change>
void quietlyChangePage(Change change)
{
    // The selection is emptied first because the change may remove the very objects it names. The
    // notification switch goes back to the value it had, not simply to true, so a selection that
    // was already silent stays silent.
    if (boost::shared_ptr<INotePageSelection> selection = allUsersSelection()) {
        const bool notify = selection->ShouldSendSelectionNotifications();
        selection->SetSelectionNotificationsEnabled(false);
        selection->UnselectAll(true);
        selection->SetSelectionNotificationsEnabled(notify);
    }
    INotePageModel* page = getCurrentPageModel();
    if (!page)
        return;
    // The result is held until the redraw is done: raising leaves this function, and a refused
    // change would otherwise skip the redraw.
    const HRESULT changed = change(page);
    redrawArea(page);
    raiseIfRefused(changed);
}

// The page controller a Page object stands for. Only the address of the
// current page's controller is taken: scripts can write any number there.
INotePageController* controllerOf(VALUE self)
{
    // A Page made by a script with no address, or with something other than a number in it, stands
    // for no controller.
    const VALUE address = ivar(self, "@c_address");
    if (NIL_P(address) || !isNumber(address))
        return nullptr;
    // NUM2ULL raises for a number that does not fit, such as 2**64, so it runs under protect.
    unsigned long long value = 0;
    RUBY_CPP::protect([&] {
        value = NUM2ULL(address);
        return Qnil;
    });
    INotePageController* current = getCurrentPageController();
    // The script's number is only compared, never turned into a pointer and followed. A Page kept
    // from an earlier page no longer matches once another controller is current, and its
    // add_annotation and delete_annotation then change nothing.
    return value != 0 && current && reinterpret_cast<uintptr_t>(current) == value ? current : nullptr;
}

// --- Document ----------------------------------------------------------------

VALUE document_initialize(VALUE self)
{
    return self;
}

// The first object of the selection, or nil when nothing is selected.
VALUE document_selected_annotation(VALUE)
{
    return method_body([&] {
        boost::shared_ptr<INotePageSelection> selection = allUsersSelection();
        if (!selection || selection->GetCount() == 0)
            return Qnil;
        return objectFor(selection->GetIDAt(0));
    });
}

// Keeps the order of the selection. An id that objectFor finds nothing for goes in as nil, so the
// array is as long as the selection.
VALUE document_selected_annotations(VALUE)
{
    return method_body([&] {
        // Ruby raises by a long jump that passes over C++ destructors, so even making or extending
        // an array goes through protect while smart pointers are alive.
        const VALUE list = RUBY_CPP::protect([] { return rb_ary_new(); });
        boost::shared_ptr<INotePageSelection> selection = allUsersSelection();
        const unsigned count = selection ? selection->GetCount() : 0;
        for (unsigned i = 0; i < count; ++i) {
            const VALUE object = objectFor(selection->GetIDAt(i));
            RUBY_CPP::protect([&] { return rb_ary_push(list, object); });
        }
        return list;
    });
}

// The object at index 0 of the foreground, or nil for an empty page.
VALUE document_first_annotation(VALUE)
{
    return method_body([&] {
        INotePageModel* page = getCurrentPageModel();
        if (!page || page->GetForegroundAnnotationCount() == 0)
            return Qnil;
        CComPtr<IAnnotation4Base> first = page->GetForegroundAnnotationByIndex(0);
        return first ? objectFor(idOf(first)) : Qnil;
    });
}

// Ties the new Page to the controller that is current now, by storing its address. controllerOf
// later compares that address, so add_annotation and delete_annotation work only while this
// controller stays current.
VALUE document_current_page(VALUE)
{
    return method_body([&] {
        INotePageController* controller = getCurrentPageController();
        if (!controller)
            return Qnil;
        const VALUE page = newInstance(rb_cPage);
        call(page, "c_address=", {addressValue(reinterpret_cast<uintptr_t>(controller))});
        return page;
    });
}

// Needs both a page and a notifier, and returns self either way so that calls can be chained.
VALUE document_draw(VALUE self)
{
    return method_body([&] {
        INotePageModel* page = getCurrentPageModel();
        CFoliosetNotifier* events = notifier();
        if (page && events) {
            events->RefreshScreen(page->GetUniquePageID(), kRedrawArea);
            events->PageRectInvalidated(page->GetUniquePageID(), nullptr);
        }
        return self;
    });
}

// Makes a new object on each call; two results are different Ruby objects, though both act on
// whatever document is current.
VALUE document_current(VALUE)
{
    return method_body([&] { return newInstance(rb_cDocument); });
}

// --- App -----------------------------------------------------------------------

VALUE app_add_menu(VALUE self, VALUE title, VALUE callback)
{
    return method_body([&] {
        // GetBuffer hands out a pointer into these locals, so they have to live until the call has
        // returned.
        CAtlStringA menu = rubyToBytes(title);
        CAtlStringA item = rubyToBytes(callback);
        applicationAddMenuItem(menu.GetBuffer(), item.GetBuffer());
        return self;
    });
}

VALUE app_alert(VALUE self, VALUE text)
{
    return method_body([&] {
        CAtlStringA message = rubyToBytes(text);
        applicationShowAlertBox(message.GetBuffer());
        return self;
    });
}

// --- Page ----------------------------------------------------------------------

// A group's or table's members that stand on the page by themselves: they
// leave the foreground as the object comes on, for it holds them.
void membersOnPage(IAnnotation4Base* object, CAtlArray<ANNOTATION_ID>& leaving)
{
    // For other types the list stays null and the loop below does not run.
    const int type = object->GetAnnotationType();
    CComPtr<IAnnotation4List> members;
    if (type == kTableType)
        CAnnotationManipulator::GetSubAnnotationInTable(object, members);
    else if (type == kGroupType)
        members = CAnnotationManipulator::MakeList(object);
    INotePageModel* page = getCurrentPageModel();
    for (unsigned i = 0; members && page && i < members->GetCount(); ++i) {
        CComPtr<IAnnotation4Base> member = members->GetSubAnnotationByIndex(i);
        CAtlString guid;
        if (!member || !readProperty<CStringProp>(member.p, PropertyId::Guid, guid))
            continue;
        // The match goes by GUID, and the id added is that of the object found on the page, not
        // the member's own. For a group of A and B with only A standing on the page, leaving gets
        // one id, the one of A on the page.
        if (CComPtr<IAnnotation4Base> onPage = page->AnnotationForGUID(guid))
            leaving.Add(idOf(onPage));
    }
}

// Gives nil when the argument has no page object behind it, and self with nothing added when this
// Page is not the current one.
VALUE page_add_annotation(VALUE self, VALUE annotation)
{
    return method_body([&]() -> VALUE {
        IAnnotation4Base* object = get_annotation_for_self(annotation);
        if (!object)
            return Qnil;
        INotePageController* controller = controllerOf(self);
        if (!controller)
            return self;
        // The members go and the object comes as one change: a page without
        // room for it keeps its members where they were.
        CAtlArray<ANNOTATION_ID> leaving;
        membersOnPage(object, leaving);
        const ANNOTATION_ID id = controller->AddToMasterList(object, true);
        raiseIfRefused(controller->AddToForegroundInPlaceOf(leaving, id, 0xFFFFFFFFu, POINTER_ID(-1)));
        return self;
    });
}

// Takes the object off the foreground only. A Page that is not the current one removes nothing and
// still returns self.
VALUE page_delete_annotation(VALUE self, VALUE annotation)
{
    return method_body([&]() -> VALUE {
        IAnnotation4Base* object = get_annotation_for_self(annotation);
        if (!object)
            return Qnil;
        if (INotePageController* controller = controllerOf(self))
            controller->RemoveFromForeground(idOf(object), POINTER_ID(-1));
        return self;
    });
}

// The receiver is not looked at: the list is that of the current page, even when called on a Page
// kept from an earlier one.
VALUE page_annotations(VALUE)
{
    return method_body([&] {
        const VALUE list = RUBY_CPP::protect([] { return rb_ary_new(); });
        INotePageModel* page = getCurrentPageModel();
        const unsigned count = page ? page->GetForegroundAnnotationCount() : 0;
        for (unsigned i = 0; i < count; ++i) {
            CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
            if (!object)
                continue;
            const VALUE made = objectFor(idOf(object));
            RUBY_CPP::protect([&] { return rb_ary_push(list, made); });
        }
        return list;
    });
}

// Only the objects whose animation starts on that occasion get a Ruby
// object: page entry asks it of every object, and making one for each
// stroke of a page of many thousands holds the program for seconds.
VALUE page_annotations_animated_when(VALUE, VALUE occasion)
{
    return method_body([&] {
        const long wanted = toLong(occasion);
        const VALUE list = RUBY_CPP::protect([] { return rb_ary_new(); });
        INotePageModel* page = getCurrentPageModel();
        const unsigned count = page ? page->GetForegroundAnnotationCount() : 0;
        for (unsigned i = 0; i < count; ++i) {
            CComPtr<IAnnotation4Base> object = page->GetForegroundAnnotationByIndex(i);
            if (!object || !annotation_animates_when(object, wanted))
                continue;
            const VALUE made = objectFor(idOf(object));
            RUBY_CPP::protect([&] { return rb_ary_push(list, made); });
        }
        return list;
    });
}

VALUE page_set_page_script(VALUE self, VALUE script)
{
    return method_body([&] {
        const CAtlString text = rubyToWide(script);
        // SetPageScript answers with a bool, which is turned into an HRESULT so that a refusal
        // raises in the same way as those of the other setters.
        if (INotePageModel* page = getCurrentPageModel())
            raiseIfRefused(page->SetPageScript(text) ? S_OK : INotePageModel::kKeptAsStored);
        return self;
    });
}

// Without a page this is an empty string, where unique_page_id and background give nil.
VALUE page_page_script(VALUE)
{
    return method_body([&] {
        INotePageModel* page = getCurrentPageModel();
        return utf8ToRuby(page ? page->GetPageScript() : CAtlString());
    });
}

// The recorder keeps it to know a recording's own page among the pages shown
// later; nil without a page.
VALUE page_unique_page_id(VALUE)
{
    return method_body([&] {
        INotePageModel* page = getCurrentPageModel();
        return page ? utf8ToRuby(page->GetUniquePageID()) : Qnil;
    });
}

VALUE page_background(VALUE)
{
    return method_body([&] {
        INotePageController* controller = getCurrentPageController();
        return controller ? colorToRuby(controller->GetBackgroundColor()) : Qnil;
    });
}

// A colour that cannot be read changes nothing. In Ruby an assignment has the value of its right
// side, so a script sees the nil or self returned here only when it calls the method through send.
VALUE page_set_background(VALUE self, VALUE color)
{
    return method_body([&]() -> VALUE {
        unsigned long colorref = 0;
        if (!colorFromRuby(color, colorref))
            return Qnil;
        if (INotePageController* controller = getCurrentPageController())
            raiseIfRefused(controller->SetBackgroundColor(colorref));
        return self;
    });
}

VALUE page_force_group_finish(VALUE self)
{
    return method_body([&] {
        if (INotePageController* controller = getCurrentPageController())
            controller->ForceGroupableWritingFinish(POINTER_ID(0));
        return self;
    });
}

// EmptyModel reports no result, so the change answers S_OK and raiseIfRefused is given a success.
VALUE page_clear_page(VALUE self)
{
    return method_body([&] {
        quietlyChangePage([](INotePageModel* page) {
            page->EmptyModel();
            return S_OK;
        });
        return self;
    });
}

// Takes an array of GUIDs in the wanted order and passes the ids of the matching objects on in
// that order. GUIDs unknown to the page are left out: from three GUIDs with the second unknown,
// two ids remain, the first and the third.
VALUE page_put_annotations_order(VALUE self, VALUE guids)
{
    return method_body([&]() -> VALUE {
        if (NIL_P(guids))
            return Qnil;
        long count = 0;
        RUBY_CPP::protect([&] {
            // RARRAY_LEN may only be used on an array. Check_Type raises a TypeError for anything
            // else, hence the order of the two lines and the protect around them.
            Check_Type(guids, T_ARRAY);
            count = RARRAY_LEN(guids);
            return Qnil;
        });
        INotePageModel* page = getCurrentPageModel();
        INotePageController* controller = getCurrentPageController();
        if (!page || !controller)
            return self;
        CAtlArray<ANNOTATION_ID> order;
        for (long i = 0; i < count; ++i) {
            const VALUE guid = RUBY_CPP::protect([&] { return rb_ary_entry(guids, i); });
            if (CComPtr<IAnnotation4Base> object = page->AnnotationForGUID(rubyToWide(guid)))
                order.Add(idOf(object));
        }
        raiseIfRefused(controller->PutAnnotationOrder(order));
        return self;
    });
}

VALUE page_backup_page(VALUE self)
{
    return method_body([&] {
        INotePageModel* page = getCurrentPageModel();
        // Backs up only when something has changed since the last backup, so a second call with no
        // event in between does nothing. The flag is cleared before the backup, so a change
        // reported while it is taken still counts for the next one. Without a page the flag stays
        // as it was.
        if (page && canBackupModel()) {
            setCanBackupModel(false);
            page->BackupModel();
        }
        return self;
    });
}

VALUE page_restore_page(VALUE self)
{
    return method_body([&] {
        quietlyChangePage([](INotePageModel* page) { return page->RestoreModel(); });
        return self;
    });
}

VALUE page_restore_delta(VALUE self)
{
    return method_body([&] {
        quietlyChangePage([](INotePageModel* page) { return page->RestoreDelta(); });
        return self;
    });
}

VALUE page_backup_before_rewind(VALUE self)
{
    return method_body([&] {
        // Cleared even without a page: the next backup_page does nothing until an event sets the
        // flag again.
        setCanBackupModel(false);
        if (INotePageModel* page = getCurrentPageModel())
            page->AddAnnotationsToBackupList();
        return self;
    });
}

} // namespace

// The last argument of rb_define_method is the number of arguments after self and must match the C
// function's parameters; a wrong number makes Ruby call it with the wrong arguments.
void Init_Document()
{
    const VALUE c = defineClass(rb_cDocument, "Document", rb_cFoliosetObject);
    rb_define_method(c, "initialize", document_initialize, 0);
    rb_define_method(c, "selected_annotation", document_selected_annotation, 0);
    rb_define_method(c, "selected_annotations", document_selected_annotations, 0);
    rb_define_method(c, "first_annotation", document_first_annotation, 0);
    rb_define_method(c, "current_page", document_current_page, 0);
    rb_define_method(c, "draw", document_draw, 0);
    rb_define_method(c, "draw!", document_draw, 0);
    rb_define_method(c, "current", document_current, 0);
}

// App derives from plain Object, unlike Document and Page, which derive from rb_cFoliosetObject.
void Init_App()
{
    const VALUE c = defineClass(rb_cApp, "App", rb_cObject);
    rb_define_method(c, "add_menu", app_add_menu, 2);
    rb_define_method(c, "alert", app_alert, 1);
}

// The parent class has to exist already, so this runs after the page-object classes are
// registered.
void Init_Page()
{
    const VALUE c = defineClass(rb_cPage, "Page", rb_cFoliosetObject);
    rb_define_method(c, "add_annotation", page_add_annotation, 1);
    rb_define_method(c, "delete_annotation", page_delete_annotation, 1);
    rb_define_method(c, "annotations", page_annotations, 0);
    rb_define_method(c, "annotations_animated_when", page_annotations_animated_when, 1);
    rb_define_method(c, "set_page_script", page_set_page_script, 1);
    rb_define_method(c, "page_script", page_page_script, 0);
    rb_define_method(c, "unique_page_id", page_unique_page_id, 0);
    rb_define_method(c, "background", page_background, 0);
    rb_define_method(c, "background=", page_set_background, 1);
    rb_define_method(c, "force_group_finish!", page_force_group_finish, 0);
    rb_define_method(c, "clear_page!", page_clear_page, 0);
    rb_define_method(c, "put_annotations_order", page_put_annotations_order, 1);
    rb_define_method(c, "backup_page", page_backup_page, 0);
    rb_define_method(c, "restore_page", page_restore_page, 0);
    rb_define_method(c, "restore_delta", page_restore_delta, 0);
    rb_define_method(c, "backup_before_rewind", page_backup_before_rewind, 0);
}

} // namespace Scripting
