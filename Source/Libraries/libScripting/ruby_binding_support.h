// Small helpers shared by the host's Ruby methods: protected calls, number
// and text conversions, and typed property reads and writes.
#pragma once

#include "AnnProp.h"
#include "AtlString.h"
#include "IAnnotation4Base.h"
#include "ruby_annotation.h"
#include "ruby_util.h"

#include <initializer_list>

class ITempFileManager;

namespace Scripting {

// A protected call of the method with the arguments.
VALUE call(VALUE receiver, const char* method, std::initializer_list<VALUE> arguments = {});
// A new instance; its initializer runs.
VALUE newInstance(VALUE klass, std::initializer_list<VALUE> arguments = {});
VALUE ivar(VALUE object, const char* name);
void setIvar(VALUE object, const char* name, VALUE value);

double toDouble(VALUE number);
long toLong(VALUE number);
// The number times the factor, cut to an integer that fits a LONG.
LONG truncated(double number);
VALUE floatValue(double number);
VALUE longValue(long number);
VALUE addressValue(uintptr_t address);
bool isNumber(VALUE value);

// The bytes of a String (raises TypeError for anything else).
CAtlStringA rubyToBytes(VALUE string);
VALUE bytesToRuby(const CAtlStringA& text);

// Text between UTF-8 Ruby strings and wide strings.
VALUE utf8ToRuby(const CAtlString& text);
CAtlString rubyToWide(VALUE string);

// Colours cross as [r, g, b] with each part from 0 to 1.
VALUE colorToRuby(unsigned long colorref);
// An Array of exactly count numbers, as doubles; false otherwise.
bool numbersFromRuby(VALUE array, long count, double* numbers);
// Three parts of 0 to 1 as a COLORREF; parts outside are clamped.
unsigned long colorFromParts(const double* parts);
// An Array of exactly three numbers as a COLORREF; false otherwise.
bool colorFromRuby(VALUE array, unsigned long& colorref);

// The working-folder manager of the current document; null without one.
ITempFileManager* currentFiles();

// A property read that leaves the start value when it fails.
template <class Record, class Value>
bool readProperty(IAnnotation4Base* object, int id, Value& value)
{
    Record record{static_cast<PROPERTYID>(id)};
    record.m_value = value;
    if (FAILED(object->GetProperty(&record)))
        return false;
    value = record.m_value;
    return true;
}

// The object's answer to the put.
template <class Record, class Value>
HRESULT writeProperty(IAnnotation4Base* object, int id, const Value& value)
{
    return object->PutProperty(Record{static_cast<PROPERTYID>(id), value});
}

// The body of a method that acts on the receiver's page object: nil, and
// nothing changed, when there is none.
template <class Body>
VALUE withObject(VALUE self, Body body)
{
    return RUBY_CPP::method_body([&]() -> VALUE {
        IAnnotation4Base* object = get_annotation_for_self(self);
        return object ? body(object) : Qnil;
    });
}

// Defines (or reopens) a class and keeps it from the collector.
VALUE defineClass(VALUE& handle, const char* name, VALUE super);
// Defines (or reopens) a kind of Annotation and keeps its class.
VALUE defineAnnotationKind(VALUE& handle, const char* name);

} // namespace Scripting
