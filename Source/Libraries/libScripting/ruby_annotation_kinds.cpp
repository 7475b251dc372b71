// The kinds of Annotation: lines and inks with their points, text, pictures,
// shapes and straight lines.
#include "ruby_annotation.h"

#include "AnnotationFactory.h"
#include "IFoliosetDocument.h"
#include "RubyObjectTable.h"
#include "ScriptingAccessors.h"
#include "ScriptingPropertyIds.h"
#include "TextSpans.h"
#include "TextSpansLinux.h"
#include "annotationhelper.h"
#include "mainthreadcreator.h"
#include "orvelfileutils.h"
#include "ruby_binding_support.h"
#include "ruby_refusals.h"
#include "AnnotationArray.h"
#include "ITempFileManager.h"

#include <cstdio>

namespace Scripting {

namespace {

using RUBY_CPP::method_body;

// Keeps a new object for the script and stores its address in the receiver.
VALUE adopt(VALUE self, const CComPtr<IAnnotation4Base>& object, const char* message)
{
    // The address is what get_annotation_for_self falls back on when the receiver's GUID finds
    // nothing on the current page, so a fresh object can be reached before it is placed there. The
    // table entry has to come first: the callers hold the object in a local pointer that lets go
    // when they return.
    const uintptr_t address = CRubyObjectTable::instance().keepForScript(object);
    setIvar(self, "@c_address", addressValue(address));
    std::printf(message, reinterpret_cast<void*>(address));
    return self;
}

// Shared by lines, inks and calligraphic lines, which differ here only in the type passed. When
// the factory makes nothing the script gets nil and @c_address is not touched. The answers to the
// property puts are not looked at, so a refused one does not stop the creation.
VALUE makeInk(VALUE self, ANNOTATION_TYPE type)
{
    return method_body([&]() -> VALUE {
        CComPtr<IAnnotation4Base> object = CreateAnnotationObject(type, currentFiles());
        if (!object)
            return Qnil;
        writeProperty<CColorProp>(object, PropertyId::LineColor, ULONG(0));
        writeProperty<CLongProp>(object, PropertyId::LineWidth, LONG(3));
        writeProperty<CLongProp>(object, PropertyId::Alpha, LONG(255));
        // A calligraphic stroke gets colour, width and alpha only; dash style and line caps are
        // written just for the other type.
        if (type == ANNOTATION_CALLIGRAPHIC)
            return adopt(self, object, "created calligraphic annotation at address %p\n");
        writeProperty<CDashStyleProp>(object, PropertyId::DashStyle, eSDDashStyle(0));
        writeProperty<CLineCapProp>(object, PropertyId::EndCap, eSDLineCap(16));
        writeProperty<CLineCapProp>(object, PropertyId::StartCap, eSDLineCap(16));
        return adopt(self, object, "created line annotation at address %p\n");
    });
}

VALUE line_create_c_object(VALUE self)
{
    return makeInk(self, ANNOTATION_PEN);
}

VALUE calligraphic_create_c_object(VALUE self)
{
    return makeInk(self, ANNOTATION_CALLIGRAPHIC);
}

// Replaces the stroke's points with those in @points. The list is read through Ruby calls, so
// anything that answers size and [] will do, as long as its items answer x and y. All points are
// gathered before the page object is touched, so an exception from a bad item leaves the stroke as
// it was. An empty list is passed on as an empty array.
VALUE line_update(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        const VALUE list = ivar(self, "@points");
        const long count = toLong(call(list, "size"));
        CAtlArray<PointF> points;
        for (long i = 0; i < count; ++i) {
            const VALUE point = call(list, "[]", {longValue(i)});
            const float x = static_cast<float>(toDouble(call(point, "x")));
            const float y = static_cast<float>(toDouble(call(point, "y")));
            points.Add(PointF(x, y));
        }
        // Refused, the stroke keeps the points it had.
        raiseIfPageRefused(object->InitializeAnnotationFromVectorList(points));
        return self;
    });
}

// Gives the script a second object that starts as a clone of the receiver's but has no points,
// ready to be filled through update.
VALUE line_clone_empty(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        CComPtr<IAnnotation4Base> copy = CAnnotationManipulator::CloneAnnotation(object, currentFiles());
        if (!copy)
            return Qnil;
        CAtlArray<PointF> none;
        copy->InitializeAnnotationFromVectorList(none);
        // Lookup tries the GUID on the current page first, so a copy carrying the original's GUID
        // would lead its Ruby object back to the original.
        copy->GenerateGUID();
        // The local pointer drops its reference on return; the table's entry keeps the copy for
        // the Ruby object made next.
        CRubyObjectTable::instance().keepForScript(copy);
        VALUE result = Qnil;
        get_annotation_for_IAnnotation4Base(copy, result);
        return result;
    });
}

// Only the face is chosen here; everything else stays as CFontInfo sets it up.
CFontInfo scriptFont()
{
    CFontInfo font;
    font.m_strFace = CAtlString(L"Times New Roman");
    return font;
}

VALUE text_create_c_object(VALUE self)
{
    return method_body([&]() -> VALUE {
        CComPtr<IAnnotation4Base> object;
        // Attach takes over the reference that comes with the returned pointer without adding one,
        // so the local pointer's release balances it.
        object.Attach(MainThreadCreator::instance()->createEmptyTextAnnotation());
        if (!object)
            return Qnil;
        return adopt(self, object, "created text annotation at address %p\n");
    });
}

VALUE text_update(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        // Converted before the object is changed: if @text is unset or no String, the TypeError
        // leaves the old text in place.
        const CAtlString text = rubyToWide(ivar(self, "@text"));
        const CFontInfo font = scriptFont();
        CTextHelper::SetText(object, text, &font, 200, 200, true);
        std::printf("update text annotation at address %p\n", static_cast<void*>(object));
        return self;
    });
}

// Makes a picture object from the file named in @path. The current document's file manager does
// the work, so without a document the answer is nil, as it is when no object comes back for the
// file.
VALUE image_create_c_object(VALUE self)
{
    return method_body([&]() -> VALUE {
        const CAtlString path = rubyToWide(ivar(self, "@path"));
        ITempFileManager* files = currentFiles();
        if (!files)
            return Qnil;
        COrvelFilePathArray paths;
        paths.Add(COrvelFilePath(path));
        CAnnotationArray made;
        files->CreateAnnotationsOnFiles(paths, made);
        // The count is tested first so that made[0] is never read from an empty array.
        if (made.GetCount() == 0 || !made[0])
            return Qnil;
        // The others are released with the array.
        return adopt(self, made[0], "created image annotation at address %p\n");
    });
}

// Three answers are possible: nil when the receiver has no page object, false for an object that
// is not a shape, and otherwise the result of the ShapeKind test.
VALUE shape_is_circle(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        if (object->GetAnnotationType() != ANNOTATION_SHAPE)
            return Qfalse;
        LONG kind = 0;
        // A failed read leaves the starting 0 in place, so such a shape answers true, just like
        // one whose kind is 0.
        readProperty<CLongProp>(object, PropertyId::ShapeKind, kind);
        return kind == 0 ? Qtrue : Qfalse;
    });
}

VALUE shape_is_always_constrain(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        if (object->GetAnnotationType() != ANNOTATION_SHAPE)
            return Qfalse;
        bool constrained = false;
        // Here the starting value is false, so a shape whose property can't be read counts as
        // unconstrained.
        readProperty<CBoolProp>(object, PropertyId::ShapeConstrained, constrained);
        return constrained ? Qtrue : Qfalse;
    });
}

// The creating function is a parameter because it is the one method in which the ink kinds differ.
void defineInkMethods(VALUE c, VALUE (*create)(VALUE))
{
    rb_define_method(c, "update", line_update, 0);
    rb_define_method(c, "create_c_object", create, 0);
    rb_define_method(c, "clone_empty", line_clone_empty, 0);
}

} // namespace

void Init_Line()
{
    defineInkMethods(defineAnnotationKind(rb_cLine, "Line"), line_create_c_object);
}

void Init_Ink()
{
    // Ink shares Line's creating function, so both make ANNOTATION_PEN objects and differ only in
    // their Ruby class.
    defineInkMethods(defineAnnotationKind(rb_cInk, "Ink"), line_create_c_object);
}

void Init_Calligraphic()
{
    defineInkMethods(defineAnnotationKind(rb_cCalligraphic, "CalligraphicLine"), calligraphic_create_c_object);
}

void Init_Shape()
{
    const VALUE c = defineAnnotationKind(rb_cShape, "Shape");
    rb_define_method(c, "is_circle", shape_is_circle, 0);
    rb_define_method(c, "is_always_constrain", shape_is_always_constrain, 0);
}

void Init_Text()
{
    const VALUE c = defineAnnotationKind(rb_cText, "Text");
    rb_define_method(c, "update", text_update, 0);
    rb_define_method(c, "create_c_object", text_create_c_object, 0);
}

void Init_Image()
{
    rb_define_method(defineAnnotationKind(rb_cImage, "Image"), "create_c_object", image_create_c_object, 0);
}

void Init_StraightLine()
{
    // Called for the class handle alone; no methods are added to this kind here.
    defineAnnotationKind(rb_cStraightLine, "StraightLine");
}

} // namespace Scripting
