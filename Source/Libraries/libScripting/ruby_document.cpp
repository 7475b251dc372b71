#include "ruby_document.h"

#include "ruby_annotation.h"

namespace Scripting {

VALUE rb_cDocument = Qnil;
VALUE rb_cApp = Qnil;
VALUE rb_cPage = Qnil;

// The classes only, so that scripts and the event texts find them; their
// methods on the document and its pages come with the document bindings.
void Init_Document()
{
    rb_cDocument = rb_define_class("Document", rb_cFoliosetObject);
    rb_gc_register_address(&rb_cDocument);
}

void Init_App()
{
    rb_cApp = rb_define_class("App", rb_cObject);
    rb_gc_register_address(&rb_cApp);
}

void Init_Page()
{
    rb_cPage = rb_define_class("Page", rb_cFoliosetObject);
    rb_gc_register_address(&rb_cPage);
}

} // namespace Scripting
