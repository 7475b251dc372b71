/*
 * Gives Ruby scripts the Annotation class, whose methods read and write the page's objects, and
 * builds Ruby objects for native ones. A Ruby object names its native object through @guid,
 * @annotation_id and @c_address, and get_annotation_for_self turns these back into a pointer at
 * the time of a call. In the other direction, get_annotation_for_IAnnotation4Base picks the Ruby
 * class by the native type and fills in the address, GUID and XML. The class handles are nil until
 * the classes are defined, so definition must come before any object is handed to a script.
 */
#include "ruby_annotation.h"

#include "AnnProp.h"
#include "BrushProperties.h"
#include "FoliosetNotifier.h"
#include "IAnnotation4ActiveContent.h"
#include "IAnnotation4Base.h"
#include "IFoliosetDocument.h"
#include "INotePageModel.h"
#include "RubyObjectTable.h"
#include "ScriptingAccessors.h"
#include "ScriptingPropertyIds.h"
#include "annotationhelper.h"
#include "brushhelper.h"
#include "ruby_binding_support.h"
#include "xmlannotation.h"

#include <cstdio>
#include <utility>

namespace Scripting {

VALUE rb_cFoliosetObject = Qnil;
VALUE rb_cAnnotation = Qnil;
VALUE rb_cLine = Qnil;
VALUE rb_cInk = Qnil;
VALUE rb_cCalligraphic = Qnil;
VALUE rb_cShape = Qnil;
VALUE rb_cText = Qnil;
VALUE rb_cImage = Qnil;
VALUE rb_cStraightLine = Qnil;

namespace {

using RUBY_CPP::method_body;

// Turns the number in @c_address back into an object by asking the object table, rather than
// casting the number straight to a pointer.
IAnnotation4Base* resolveAddress(VALUE address)
{
    unsigned long long value = 0;
    // NUM2ULL raises a Ruby error for a value that is not a number, and Ruby raises by jumping out
    // of the C++ frames, so the conversion runs under protect.
    RUBY_CPP::protect([&] {
        value = NUM2ULL(address);
        return Qnil;
    });
    return CRubyObjectTable::instance().resolve(static_cast<uintptr_t>(value));
}

// The id stays -1 unless the property read fills it; the lookups below likewise take a negative id
// to mean that there is none.
ANNOTATION_ID objectId(IAnnotation4Base* object)
{
    LONG id = -1;
    readProperty<CLongProp>(object, PropertyId::ObjectId, id);
    return id;
}

bool readGuid(IAnnotation4Base* object, CAtlString& guid)
{
    return readProperty<CStringProp>(object, PropertyId::Guid, guid);
}

// Raster images are saved with mode 1 and all other types with mode 0. Both places that generate
// XML take the mode from here, so an object's @xml and its xml method agree.
XSAVE saveModeFor(IAnnotation4Base* object)
{
    return object->GetAnnotationType() == ANNOTATION_RASTERIMAGE ? XSAVE(1) : XSAVE(0);
}

// Looks the class up at the time of the call, because SizeProxy and PointProxy are known here only
// by name. rb_const_get raises a Ruby error for an unknown name, hence the protect.
VALUE classNamed(const char* name)
{
    return RUBY_CPP::protect([&] { return rb_const_get(rb_cObject, rb_intern(name)); });
}

// Prints the stored id without looking for the object, so it also works for one that is no longer
// on the page.
VALUE annotation_debug(VALUE self)
{
    return method_body([&] {
        const long id = toLong(ivar(self, "@annotation_id"));
        std::printf("debugging an annotation id %d\n", static_cast<int>(id));
        return self;
    });
}

// Refreshes the script object's own @size from the current edges, then wraps it in a SizeProxy
// together with self. An object reaching from left 100 to right 250 gets a width of 150.
VALUE annotation_size(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        float left, top, right, bottom;
        object->get_RawPosition(&left, &top, &right, &bottom);
        const VALUE size = ivar(self, "@size");
        call(size, "width=", {floatValue(right - left)});
        call(size, "height=", {floatValue(bottom - top)});
        return newInstance(classNamed("SizeProxy"), {self, size});
    });
}

// The compass is sized through its own pointer handling, as a drag of its
// handle would.
void resizeCompass(IAnnotation4Base* object, float width, float height)
{
    // When both values are negative, their opposites become the drag value directly: -30 and -40
    // give the point (30, 40). If only one is negative, the size still goes through the pointer
    // move below.
    if (width < 0 && height < 0) {
        object->SetDragValue(PointF(-width, -height));
        return;
    }
    IAnnotation4ActiveContent* raw = nullptr;
    // An object without the active content interface keeps its size.
    if (FAILED(object->QueryInterface(UUID_IAnnotation4ActiveContent, reinterpret_cast<void**>(&raw))) || !raw)
        return;
    // The drag flag is raised only for this one move and then put back, so a drag that was already
    // under way keeps its state.
    const bool dragging = object->GetDragFlag();
    object->SetDragFlag(true);
    raw->OnMouseMove(0xFFFFFFFF, PointF(width, height), getWhiteboardPageZoom());
    object->SetDragFlag(dragging);
    raw->Release();
}

// Accepts any Ruby object that answers width and height. It is kept as @size, and the type then
// decides which edges stay in place.
VALUE annotation_set_size(VALUE self, VALUE size)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        setIvar(self, "@size", size);
        const float width = static_cast<float>(toDouble(call(size, "width")));
        const float height = static_cast<float>(toDouble(call(size, "height")));
        const ANNOTATION_TYPE type = object->GetAnnotationType();
        if (type == ANNOTATION_COMPASS) {
            resizeCompass(object, width, height);
            return self;
        }
        float left, top, right, bottom;
        object->get_RawPosition(&left, &top, &right, &bottom);
        if (type == ANNOTATION_PROTRACTOR || type == ANNOTATION_GEODREIECK) {
            // The base's centre and the bottom edge stay where they are.
            const float centre = right - (right - left) * 0.5f;
            // With left 100, right 300 and bottom 400 the centre is 200, so a size of 100 by 80
            // gives left 150, right 250 and top 320.
            left = centre - 0.5f * width;
            right = centre + 0.5f * width;
            top = bottom - height;
        } else {
            // All other types keep their top left corner and grow or shrink to the right and
            // downwards.
            right = left + width;
            bottom = top + height;
        }
        // The page hears of the new place from the object itself.
        object->put_RawPosition(left, top, right, bottom, false);
        return self;
    });
}

// Works as the size reader does: @position is brought up to date with the top left corner and
// returned inside a PointProxy that also holds self.
VALUE annotation_position(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        float left, top, right, bottom;
        object->get_RawPosition(&left, &top, &right, &bottom);
        const VALUE position = ivar(self, "@position");
        call(position, "x=", {floatValue(left)});
        call(position, "y=", {floatValue(top)});
        return newInstance(classNamed("PointProxy"), {self, position});
    });
}

VALUE annotation_set_position(VALUE self, VALUE position)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        setIvar(self, "@position", position);
        const float x = static_cast<float>(toDouble(call(position, "x")));
        const float y = static_cast<float>(toDouble(call(position, "y")));
        float left, top, right, bottom;
        object->get_RawPosition(&left, &top, &right, &bottom);
        // The right and bottom edges are derived from the old extent so that a move never resizes:
        // an object from 10 to 60 moved to x 100 ends at 150.
        object->put_RawPosition(x, y, x + (right - left), y + (bottom - top), false);
        return self;
    });
}

VALUE annotation_set_straightlineends(VALUE self, VALUE ends)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        writeProperty<CLongProp>(object, PropertyId::LineEnds, truncated(toDouble(ends)));
        return self;
    });
}

// The property holds 0 to 255 while Ruby sees a fraction, so 51 reads as 0.2. An alpha that cannot
// be read counts as 255, which gives 1.0.
VALUE annotation_transparency(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        LONG alpha = 255;
        readProperty<CLongProp>(object, PropertyId::Alpha, alpha);
        return floatValue(alpha / 255.0);
    });
}

VALUE annotation_set_transparency(VALUE self, VALUE transparency)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        // Reverses the scaling of the reader: 0.2 becomes 51 and 1.0 becomes 255.
        writeProperty<CLongProp>(object, PropertyId::Alpha, truncated(toDouble(transparency) * 255.0));
        return self;
    });
}

VALUE annotation_line_thickness(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        LONG width = 0;
        readProperty<CLongProp>(object, PropertyId::LineWidth, width);
        return floatValue(width);
    });
}

VALUE annotation_set_line_thickness(VALUE self, VALUE thickness)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        writeProperty<CLongProp>(object, PropertyId::LineWidth, truncated(toDouble(thickness)));
        return self;
    });
}

VALUE annotation_line_dashstyle(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        // Style 5 is the answer when the object has no dash style to read.
        eSDDashStyle style = eSDDashStyle(5);
        readProperty<CDashStyleProp>(object, PropertyId::DashStyle, style);
        return longValue(style);
    });
}

VALUE annotation_set_line_dashstyle(VALUE self, VALUE style)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        writeProperty<CDashStyleProp>(object, PropertyId::DashStyle, eSDDashStyle(toLong(style)));
        return self;
    });
}

// Shared by the line and fill colour readers; a colour that cannot be read is reported as 0
// converted to its Ruby form.
VALUE colorOf(IAnnotation4Base* object, int id)
{
    ULONG color = 0;
    readProperty<CColorProp>(object, id, color);
    return colorToRuby(color);
}

VALUE annotation_line_color(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) { return colorOf(object, PropertyId::LineColor); });
}

VALUE annotation_set_line_color(VALUE self, VALUE color)
{
    return withObject(self, [&](IAnnotation4Base* object) -> VALUE {
        unsigned long colorref = 0;
        // A value that does not convert to a colour leaves the object as it was, and the script
        // gets nil instead of self.
        if (!colorFromRuby(color, colorref))
            return Qnil;
        writeProperty<CColorProp>(object, PropertyId::LineColor, ULONG(colorref));
        return self;
    });
}

VALUE annotation_fill_color(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) { return colorOf(object, PropertyId::FillColor); });
}

VALUE annotation_set_fill_color(VALUE self, VALUE fill)
{
    return withObject(self, [&](IAnnotation4Base* object) -> VALUE {
        double parts[5];
        // All five numbers must convert before anything is written, so a bad array cannot leave
        // the fill half changed.
        if (!numbersFromRuby(fill, 5, parts))
            return Qnil;
        writeProperty<CColorProp>(object, PropertyId::FillColor, ULONG(colorFromParts(parts)));
        // The fourth number goes to the alpha property without scaling: 255 here has the effect
        // that 1.0 has in transparency=.
        writeProperty<CLongProp>(object, PropertyId::Alpha, truncated(parts[3]));
        writeProperty<CLongProp>(object, PropertyId::ShapeFillValue, truncated(parts[4]));
        return self;
    });
}

VALUE annotation_txt_image(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        CAtlString text;
        readProperty<CStringProp>(object, PropertyId::PictureFillText, text);
        return utf8ToRuby(text);
    });
}

VALUE annotation_set_txt_image(VALUE self, VALUE path)
{
    return withObject(self, [&](IAnnotation4Base* object) -> VALUE {
        // A nil path is no request to clear the fill: nothing changes and the answer is nil.
        if (NIL_P(path))
            return Qnil;
        SDBrushConfigure fill;
        fill.m_eBrushType = SDBrushTypeTextureFill;
        // The path has to be in the brush before the relocation, which works on the brush it is
        // given. The object receives the brush only when it is complete, with its own new id.
        fill.m_TextureBrush.m_strPath = rubyToWide(path);
        // Copies the picture into the document's images folder and ties the
        // fill to the document's working folder.
        SDBrushHelper::RelocateBrushImageResource(currentFiles(), fill);
        fill.m_TextureBrush.Flush();
        fill.m_nID = SDBrushHelper::GetNextAvailableID(false);
        object->PutProperty(CBrushProperties{static_cast<PROPERTYID>(PropertyId::Fill), fill});
        return self;
    });
}

VALUE annotation_rotation(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) { return floatValue(object->get_Rotation()); });
}

VALUE annotation_set_rotation(VALUE self, VALUE angle)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        object->put_Rotation(static_cast<float>(toDouble(angle)), nullptr);
        return self;
    });
}

// Keys are Ruby strings, not symbols, so a script reads the entry as properties["guid"].
void storeEntry(VALUE hash, const char* key, VALUE value)
{
    const VALUE name = bytesToRuby(CAtlStringA(key));
    RUBY_CPP::protect([&] { return rb_hash_aset(hash, name, value); });
}

// Each entry takes a fresh look for the object: what the previous entry
// wrote may have moved it.
VALUE annotation_properties(VALUE self)
{
    return method_body([&] {
        const VALUE hash = RUBY_CPP::protect([] { return rb_hash_new(); });
        IAnnotation4Base* object = get_annotation_for_self(self);
        // If the object cannot be found, here or before a later entry, the script gets the entries
        // collected so far instead of nil.
        if (!object)
            return hash;
        CAtlString type;
        if (readProperty<CStringProp>(object, PropertyId::AnimationType, type))
            storeEntry(hash, "animation_type", utf8ToRuby(type));
        struct Counted {
            const char* key;
            int id;
            // The smallest value that is reported. A stored -1 is therefore left out for
            // animation_options and animation_occurs but entered for animation_speed, whose limit
            // is -1.
            LONG least;
        };
        const Counted counted[] = {{"animation_options", PropertyId::AnimationOptions, 0},
                                   {"animation_occurs", PropertyId::AnimationOccurs, 0},
                                   {"animation_speed", PropertyId::AnimationSpeed, -1}};
        for (const Counted& entry : counted) {
            if (!(object = get_annotation_for_self(self)))
                return hash;
            LONG value = -1;
            if (readProperty<CLongProp>(object, entry.id, value) && value >= entry.least)
                storeEntry(hash, entry.key, longValue(value));
        }
        if (!(object = get_annotation_for_self(self)))
            return hash;
        LONG repeats = 0;
        // Zero repeats is treated as not set and gets no entry.
        if (readProperty<CLongProp>(object, PropertyId::AnimationRepeats, repeats) && repeats != 0)
            storeEntry(hash, "animation_repeats", longValue(repeats));
        if (!(object = get_annotation_for_self(self)))
            return hash;
        CAtlString guid;
        if (readGuid(object, guid))
            storeEntry(hash, "guid", utf8ToRuby(guid));
        // Unlike the numbers above, false is entered too, so a missing key means that the property
        // could not be read.
        for (const auto& mirror : {std::make_pair("mirrored_horizontal", PropertyId::MirroredHorizontally),
                                   std::make_pair("mirrored_vertical", PropertyId::MirroredVertically)}) {
            if (!(object = get_annotation_for_self(self)))
                return hash;
            bool mirrored = false;
            if (readProperty<CBoolProp>(object, mirror.second, mirrored))
                storeEntry(hash, mirror.first, mirrored ? Qtrue : Qfalse);
        }
        // The start position belongs to this animation type alone. The comparison ignores case, so
        // "fly out" matches as well.
        if (!type.IsEmpty() && type.CompareNoCase(L"Fly Out") == 0) {
            for (const auto& start : {std::make_pair("original_positionX", PropertyId::FlyOutX),
                                      std::make_pair("original_positionY", PropertyId::FlyOutY)}) {
                if (!(object = get_annotation_for_self(self)))
                    return hash;
                // Starts one below the lowest accepted value, so a number that was never filled in
                // is not reported: -3 is entered, -4 is not.
                LONG value = -4;
                if (readProperty<CLongProp>(object, start.second, value) && value >= -3)
                    storeEntry(hash, start.first, longValue(value));
            }
        }
        return hash;
    });
}

// Looks up by string key, matching what storeEntry writes; a missing key normally comes back as
// nil.
VALUE hashEntry(VALUE hash, const char* key)
{
    const VALUE name = bytesToRuby(CAtlStringA(key));
    return RUBY_CPP::protect([&] { return rb_hash_aref(hash, name); });
}

long integerSetting(VALUE value)
{
    return RB_FIXNUM_P(value) ? FIX2LONG(value) : toLong(value);
}

// Takes the same keys that the properties reader produces. An entry that is missing or nil leaves
// its property alone, and the object is looked up again for each entry; when it cannot be found,
// that entry is skipped and self is still returned.
VALUE annotation_set_property(VALUE self, VALUE settings)
{
    return method_body([&] {
        RUBY_CPP::protect([&] {
            // Check_Type raises a Ruby TypeError for anything but a hash, before any property has
            // been touched.
            Check_Type(settings, T_HASH);
            return Qnil;
        });
        const std::pair<const char*, int> integers[] = {{"animation_options", PropertyId::AnimationOptions},
                                                         {"animation_occurs", PropertyId::AnimationOccurs},
                                                         {"animation_speed", PropertyId::AnimationSpeed},
                                                         {"animation_repeats", PropertyId::AnimationRepeats}};
        for (const auto& entry : integers) {
            const VALUE value = hashEntry(settings, entry.first);
            if (NIL_P(value))
                continue;
            if (IAnnotation4Base* object = get_annotation_for_self(self))
                writeProperty<CLongProp>(object, entry.second, LONG(integerSetting(value)));
        }
        for (const auto& entry : {std::make_pair("animation_type", PropertyId::AnimationType), std::make_pair("guid", PropertyId::Guid)}) {
            const VALUE value = hashEntry(settings, entry.first);
            if (NIL_P(value))
                continue;
            // The text is converted before the lookup, so no Ruby call comes between finding the
            // object and writing to it.
            const CAtlString text = rubyToWide(value);
            if (IAnnotation4Base* object = get_annotation_for_self(self))
                writeProperty<CStringProp>(object, entry.second, text);
        }
        for (const auto& entry : {std::make_pair("mirrored_horizontal", PropertyId::MirroredHorizontally),
                                  std::make_pair("mirrored_vertical", PropertyId::MirroredVertically)}) {
            const VALUE value = hashEntry(settings, entry.first);
            if (NIL_P(value))
                continue;
            // Only Ruby's true switches mirroring on; any other value that is not nil, such as
            // false or 1, switches it off.
            if (IAnnotation4Base* object = get_annotation_for_self(self))
                writeProperty<CBoolProp>(object, entry.second, value == Qtrue);
        }
        for (const auto& entry :
             {std::make_pair("original_positionX", PropertyId::FlyOutX), std::make_pair("original_positionY", PropertyId::FlyOutY)}) {
            const VALUE value = hashEntry(settings, entry.first);
            if (NIL_P(value))
                continue;
            if (IAnnotation4Base* object = get_annotation_for_self(self))
                writeProperty<CLongProp>(object, entry.second, LONG(integerSetting(value)));
        }
        return self;
    });
}

// Flips the stored flag, so calling it twice restores the first state. A flag that cannot be read
// counts as false, and the call then tries to set it to true.
VALUE mirror(VALUE self, int id)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        bool mirrored = false;
        readProperty<CBoolProp>(object, id, mirrored);
        writeProperty<CBoolProp>(object, id, !mirrored);
        return self;
    });
}

VALUE annotation_mirror_horizontal(VALUE self)
{
    return mirror(self, PropertyId::MirroredHorizontally);
}

VALUE annotation_mirror_vertical(VALUE self)
{
    return mirror(self, PropertyId::MirroredVertically);
}

VALUE annotation_xml(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base* object) {
        if (CAnnotationManipulator::IsFlashOrVideoAnnotation(object)) {
            // Kept where a restore of the page finds the running movie.
            if (INotePageModel* page = getCurrentPageModel())
                page->AddToBackupMasterList(CComPtr<IAnnotation4Base>(object));
        }
        CAtlStringA xml;
        CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, saveModeFor(object));
        return bytesToRuby(xml);
    });
}

// The receiver plays no part; the new object comes from the text alone. Text that yields no object
// gives nil.
VALUE annotation_from_xml(VALUE, VALUE text)
{
    return method_body([&] {
        const CAtlStringA xml = rubyToBytes(text);
        IAnnotation4Base* made = nullptr;
        CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), currentFiles(), &made, false);
        if (!made)
            return Qnil;
        CComPtr<IAnnotation4Base> held;
        // Attach takes over the reference that came with the creation without adding another. The
        // table must be given the object while held still owns it, because held lets go of its
        // reference when the body ends.
        held.Attach(made);
        CRubyObjectTable::instance().keepForScript(held);
        VALUE result = Qnil;
        get_annotation_for_IAnnotation4Base(made, result);
        return result;
    });
}

// Valid means being in the current page's foreground list; being found is not enough. The GUID is
// tried first, and if it finds nothing the id decides, or the address when the id is nil or
// negative. Without a current page the answer is false.
VALUE annotation_is_valid(VALUE self)
{
    return method_body([&] {
        INotePageModel* page = getCurrentPageModel();
        CAtlString guid = rubyToWide(ivar(self, "@guid"));
        if (!guid.IsEmpty()) {
            if (IAnnotation4Base* object = getAnnotationByGuid(guid))
                return page && page->IsInForegroundList(objectId(object)) ? Qtrue : Qfalse;
        }
        const VALUE id = ivar(self, "@annotation_id");
        if (NIL_P(id) || toLong(id) < 0) {
            const VALUE address = ivar(self, "@c_address");
            IAnnotation4Base* object = NIL_P(address) ? nullptr : resolveAddress(address);
            return object && page && page->IsInForegroundList(objectId(object)) ? Qtrue : Qfalse;
        }
        return page && page->IsInForegroundList(ANNOTATION_ID(toLong(id))) ? Qtrue : Qfalse;
    });
}

// The notification carries the GUID from the script object's @guid, not the native object. Without
// a document nobody is told, and self is returned all the same.
VALUE annotation_finished_animating(VALUE self)
{
    return withObject(self, [&](IAnnotation4Base*) {
        const CAtlString guid = rubyToWide(ivar(self, "@guid"));
        if (IFoliosetDocument* document = getCurrentDocument())
            document->GetNotifier()->AnnotationFinishedAnimating(guid);
        return self;
    });
}

} // namespace

// Tries the GUID first, then the id, and the address only when the id is nil or negative. With an
// empty @guid and an id of -1 the address is used; with an id of 12 the master list alone decides,
// and a miss there gives null without trying the address.
IAnnotation4Base* get_annotation_for_self(VALUE self)
{
    CAtlString guid = rubyToWide(ivar(self, "@guid"));
    if (!guid.IsEmpty()) {
        if (IAnnotation4Base* object = getAnnotationByGuid(guid))
            return object;
    }
    const VALUE id = ivar(self, "@annotation_id");
    if (NIL_P(id) || toLong(id) < 0) {
        const VALUE address = ivar(self, "@c_address");
        return NIL_P(address) ? nullptr : resolveAddress(address);
    }
    INotePageModel* page = getCurrentPageModel();
    // The temporary smart pointer drops its reference on return, so the caller gets a pointer it
    // does not own. Use it at once, and look the object up again after anything that may change
    // the page.
    return page ? page->FindInMasterList(ANNOTATION_ID(toLong(id))).p : nullptr;
}

bool annotation_animates_when(IAnnotation4Base* object, long occasion)
{
    if (!object)
        return false;
    // Found as the object's Ruby object finds it: by its GUID first.
    CAtlString guid;
    if (readGuid(object, guid) && !guid.IsEmpty())
        if (IAnnotation4Base* found = getAnnotationByGuid(guid))
            object = found;
    LONG occurs = -1;
    // A negative setting matches no occasion, so asking for -1 is false even if -1 is stored.
    return readProperty<CLongProp>(object, PropertyId::AnimationOccurs, occurs) && occurs >= 0 && occurs == occasion;
}

// Starts with a plain Annotation and replaces it by a more specific kind when the type has one.
// Types without a class of their own stay plain.
void get_annotation_for_IAnnotation4Base(IAnnotation4Base* object, VALUE& out)
{
    out = Qnil;
    if (!object)
        return;
    // This number is what resolveAddress later turns back into the object. Each replacement below
    // is a new Ruby instance and has to be given it again.
    const VALUE address = addressValue(CRubyObjectTable::instance().handOut(object));
    VALUE result = newInstance(rb_cAnnotation);
    call(result, "c_address=", {address});
    if (CAnnotationManipulator::IsTextAnnotation(object)) {
        result = newInstance(rb_cText);
        call(result, "c_address=", {address});
        CAtlString text;
        readProperty<CStringProp>(object, PropertyId::Text, text);
        setIvar(result, "@text", utf8ToRuby(text));
    }
    const ANNOTATION_TYPE type = object->GetAnnotationType();
    // Stays nil for types that are not drawn as a line, and the point list is then skipped.
    VALUE lineClass = Qnil;
    if (type == ANNOTATION_PEN || type == ANNOTATION_CURVELINE)
        lineClass = rb_cLine;
    else if (type == ANNOTATION_HILIGHTER || type == ANNOTATION_FANCYPEN)
        lineClass = rb_cInk;
    else if (type == ANNOTATION_CALLIGRAPHIC)
        lineClass = rb_cCalligraphic;
    if (!NIL_P(lineClass)) {
        result = newInstance(lineClass);
        call(result, "c_address=", {address});
        CAtlArray<tagPenPointF> points;
        object->GetAnnotationAsVectorList(true, points, false);
        // The points are pushed into the list that the new instance already holds, so the Ruby
        // class must set @points when it is created. Points (1, 2) and (3, 4) become [[1.0, 2.0],
        // [3.0, 4.0]].
        const VALUE list = ivar(result, "@points");
        for (size_t i = 0; i < points.GetCount(); ++i) {
            const double x = points[i].x;
            const double y = points[i].y;
            const VALUE pair = RUBY_CPP::protect([&] { return rb_ary_new_from_args(2, DBL2NUM(x), DBL2NUM(y)); });
            call(list, "push", {pair});
        }
    } else if (type == ANNOTATION_SHAPE || type == ANNOTATION_STRAIGHTLINE) {
        result = newInstance(type == ANNOTATION_SHAPE ? rb_cShape : rb_cStraightLine);
        call(result, "c_address=", {address});
    }
    CAtlString guid;
    // With @guid set, later lookups start from the GUID; without it they fall back on the address,
    // as no id is set here.
    if (readGuid(object, guid))
        setIvar(result, "@guid", utf8ToRuby(guid));
    CAtlStringA xml;
    // Flash and video objects get no XML here; a script obtains theirs through the xml method,
    // which first enters the object in the page's backup list.
    if (!CAnnotationManipulator::IsFlashOrVideoAnnotation(object))
        CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, xml, saveModeFor(object));
    setIvar(result, "@xml", bytesToRuby(xml));
    // Assigned last, so the caller never sees a partly filled object if a step above fails.
    out = result;
}

void get_annotation_for_annotation_id(ANNOTATION_ID id, VALUE& out)
{
    out = Qnil;
    INotePageModel* page = getCurrentPageModel();
    // The counted pointer keeps the object alive while the Ruby calls below build its counterpart.
    CComPtr<IAnnotation4Base> object = page ? page->FindInMasterList(id) : CComPtr<IAnnotation4Base>();
    if (!object)
        return;
    get_annotation_for_IAnnotation4Base(object, out);
    // Added only on this path, since the id is known here; it serves the lookup when the GUID
    // finds nothing.
    setIvar(out, "@annotation_id", longValue(id));
}

void Init_Folioset()
{
    defineClass(rb_cFoliosetObject, "FoliosetObject", rb_cObject);
}

void Init_Annotatation()
{
    // Defining FoliosetObject again returns the existing class, so this works whether or not
    // Init_Folioset ran first. The base class has to exist before Annotation can derive from it.
    defineClass(rb_cFoliosetObject, "FoliosetObject", rb_cObject);
    const VALUE c = defineClass(rb_cAnnotation, "Annotation", rb_cFoliosetObject);
    // The last argument is the number of Ruby arguments besides self and must match the C++
    // function: 0 for those that take self alone, 1 for the setters.
    rb_define_method(c, "debug", annotation_debug, 0);
    rb_define_method(c, "size", annotation_size, 0);
    rb_define_method(c, "size=", annotation_set_size, 1);
    rb_define_method(c, "position", annotation_position, 0);
    rb_define_method(c, "position=", annotation_set_position, 1);
    rb_define_method(c, "straightlineends=", annotation_set_straightlineends, 1);
    rb_define_method(c, "transparency", annotation_transparency, 0);
    rb_define_method(c, "transparency=", annotation_set_transparency, 1);
    rb_define_method(c, "line_thickness", annotation_line_thickness, 0);
    rb_define_method(c, "line_thickness=", annotation_set_line_thickness, 1);
    rb_define_method(c, "line_dashstyle", annotation_line_dashstyle, 0);
    rb_define_method(c, "line_dashstyle=", annotation_set_line_dashstyle, 1);
    rb_define_method(c, "line_color", annotation_line_color, 0);
    rb_define_method(c, "line_color=", annotation_set_line_color, 1);
    rb_define_method(c, "fill_color", annotation_fill_color, 0);
    rb_define_method(c, "fill_color=", annotation_set_fill_color, 1);
    rb_define_method(c, "txt_image", annotation_txt_image, 0);
    rb_define_method(c, "txt_image=", annotation_set_txt_image, 1);
    rb_define_method(c, "rotation", annotation_rotation, 0);
    rb_define_method(c, "rotation=", annotation_set_rotation, 1);
    rb_define_method(c, "properties", annotation_properties, 0);
    rb_define_method(c, "set_property", annotation_set_property, 1);
    rb_define_method(c, "mirror_horizontal!", annotation_mirror_horizontal, 0);
    rb_define_method(c, "mirror_vertical!", annotation_mirror_vertical, 0);
    rb_define_method(c, "xml", annotation_xml, 0);
    rb_define_method(c, "from_xml", annotation_from_xml, 1);
    rb_define_method(c, "is_valid", annotation_is_valid, 0);
    rb_define_method(c, "finished_animating", annotation_finished_animating, 0);
}

// Registers the handle's address with the garbage collector so that the class stays alive while
// C++ refers to it. The collector keeps reading that address, so the handle must be a variable
// that lives as long as the interpreter.
VALUE defineClass(VALUE& handle, const char* name, VALUE super)
{
    handle = rb_define_class(name, super);
    rb_gc_register_address(&handle);
    return handle;
}

// Derives from rb_cAnnotation, so Init_Annotatation has to run before any kind is defined.
VALUE defineAnnotationKind(VALUE& handle, const char* name)
{
    return defineClass(handle, name, rb_cAnnotation);
}

} // namespace Scripting
