// The Ruby classes of page objects: Annotation and its kinds Line, Ink,
// CalligraphicLine, Shape, Text, Image and StraightLine. The API script
// declares them; these functions reopen them with the methods that read and
// change the real objects on the page shown now.
#pragma once

#include "AnnotationTypes.h"

#include "ruby_util.h"

class IAnnotation4Base;

namespace Scripting {

extern VALUE rb_cFoliosetObject;
extern VALUE rb_cAnnotation;
extern VALUE rb_cLine;
extern VALUE rb_cInk;
extern VALUE rb_cCalligraphic;
extern VALUE rb_cShape;
extern VALUE rb_cText;
extern VALUE rb_cImage;
extern VALUE rb_cStraightLine;

void Init_Folioset();
void Init_Annotatation();
void Init_Line();
void Init_Ink();
void Init_Calligraphic();
void Init_Shape();
void Init_Text();
void Init_Image();
void Init_StraightLine();

// The page object a Ruby object stands for: by its GUID on the current page,
// else by the address the host handed out, else by its id in the current
// page's master list. No reference is taken; none gives null. Raises (through
// RUBY_CPP::Jump) when @guid is not a String.
IAnnotation4Base* get_annotation_for_self(VALUE self);
// Whether the page object's Ruby object would find "animation_occurs" equal
// to the occasion in its `properties`.
bool annotation_animates_when(IAnnotation4Base* object, long occasion);
// A new Ruby object of the object's kind for the page object; nil for null.
void get_annotation_for_IAnnotation4Base(IAnnotation4Base* object, VALUE& out);
// The same for the current page's object with that id; nil when none.
void get_annotation_for_annotation_id(ANNOTATION_ID id, VALUE& out);

} // namespace Scripting
