// The Ruby classes of the document, its pages and the application:
// Document, Page and App, registered after the page-object classes.
#pragma once

#include "ruby_util.h"

namespace Scripting {

extern VALUE rb_cDocument;
extern VALUE rb_cApp;
extern VALUE rb_cPage;

void Init_Document();
void Init_App();
void Init_Page();

} // namespace Scripting
