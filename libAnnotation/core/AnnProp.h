// Property records: a property code and a typed value, passed to an object's
// GetProperty and PutProperty and kept by undo as before/after values.
#pragma once

#include <cstdint>

#include "AtlContainers.h"
#include "AtlString.h"
#include "ComPtr.h"
#include "SDTypes.h"

class IAnnotation4Base;
class CAnnotationArray;
class CSnapRect;
class CTextProperties;
class CBasicCellProperty;

typedef int32_t PROPERTYID;

// The property codes the base class answers (object kinds add their own).
enum : PROPERTYID {
    PROPID_LINECOLOR = 1,
    PROPID_FILLCOLOR = 2,
    PROPID_LINETHICKNESS = 3,
    PROPID_TRANSPARENCY = 4,
    PROPID_LOCKFLAGS = 5,
    PROPID_CLONER = 6,
    PROPID_ANNOTATIONID = 7,
    PROPID_COMMENT = 8,
    PROPID_LINK = 9,
    PROPID_LINKPATH = 10,
    PROPID_LINKLAUNCH = 11,
    PROPID_SOUND = 12,
    PROPID_SOUNDLAUNCH = 13,
    PROPID_SOUNDPATH = 14,
    PROPID_RESIZE = 15,
    PROPID_LINKEVERYWHERE = 16,
    PROPID_SNAPHINT = 23,
    PROPID_GROUPABLE = 24,
    PROPID_EXTERNALDATA = 48,
    PROPID_FLIPHORIZONTAL = 50,
    PROPID_FLIPVERTICAL = 51,
    PROPID_ONCLICK = 61,
    PROPID_ONMOUSEDOWN = 62,
    PROPID_ONMOUSEMOVE = 63,
    PROPID_ONMOUSEUP = 64,
    PROPID_ANIMATIONTYPE = 65,
    PROPID_ANIMATIONPATH = 66,
    PROPID_ANIMATIONSPEED = 67,
    PROPID_ANIMATIONOPTIONS = 68,
    PROPID_ANIMATIONOCCURS = 69,
    PROPID_ANIMATIONREPEATS = 70,
    PROPID_GUID = 71,
    PROPID_CUSTOMPROPERTY = 72,
    PROPID_CUSTOMPROPERTIESFILE = 73,
    PROPID_METADATATOKEN = 74,
    PROPID_METADATAPATH = 75,
    PROPID_QUESTIONXML = 76,
    PROPID_DOWNLOADTAG = 89,
    PROPID_THEMETEXT = 90,
    PROPID_LOADEDGUID = 118,
    PROPID_ANIMATIONORIGINALX = 123,
    PROPID_ANIMATIONORIGINALY = 124,
    PROPID_BEINGEDITED = 152,
    PROPID_GESTUREROTATE = 153,
    PROPID_GESTURESCALE = 154,
    PROPID_METAPROPERTY = 171,
    PROPID_EXTERNALID = 173
};

class CAnnProp
{
public:
    explicit CAnnProp(PROPERTYID id) : m_propertyID(id) {}
    virtual ~CAnnProp() {}

    // A new record of the same class, code and value; the caller owns it.
    virtual CAnnProp* Clone() const = 0;
    // The values are equal; the codes are not compared.
    virtual bool IsEqual(const CAnnProp& other) const = 0;
    // Puts the class's "not set" value.
    virtual void SetInvalidValue() = 0;
    // Takes the value of a record of the same class; the code is kept.
    virtual void CopyFrom(const CAnnProp& other) = 0;

    PROPERTYID GetPropertyID() const { return m_propertyID; }
    void SetPropertyID(PROPERTYID id) { m_propertyID = id; }

    PROPERTYID m_propertyID;
};

// The record as the given class, or null when it is of another class.
template <class Record>
const Record* PropAs(const CAnnProp& property)
{
    return dynamic_cast<const Record*>(&property);
}

template <class Record>
Record* PropAs(CAnnProp* property)
{
    return dynamic_cast<Record*>(property);
}

// Answers a get: stores the value in a record of that class, or
// E_INVALIDARG when the caller passed a record of another class.
template <class Record>
HRESULT AnswerProp(CAnnProp* property, const decltype(Record::m_value)& value)
{
    Record* record = dynamic_cast<Record*>(property);
    if (record == nullptr)
        return E_INVALIDARG;
    record->m_value = value;
    return S_OK;
}

// Declares a record class holding one value member m_value.
#define ANNPROP_VALUE_CLASS(Name, Type)                          \
    class Name : public CAnnProp                                 \
    {                                                            \
    public:                                                      \
        explicit Name(PROPERTYID id) : CAnnProp(id), m_value() {}           \
        Name(PROPERTYID id, Type const& value) : CAnnProp(id), m_value(value) {} \
        CAnnProp* Clone() const override;                        \
        bool IsEqual(const CAnnProp& other) const override;      \
        void SetInvalidValue() override;                         \
        void CopyFrom(const CAnnProp& other) override;           \
        Type const& GetValue() const { return m_value; }         \
        void SetValue(Type const& value) { m_value = value; }    \
        Type m_value;                                            \
    }

// -1 is the invalid lock value (code 5); other codes use 0.
ANNPROP_VALUE_CLASS(CLongProp, LONG);
ANNPROP_VALUE_CLASS(CBoolProp, bool);
ANNPROP_VALUE_CLASS(CFloatProp, float);
// 0x00BBGGRR; 0xFFFFFFFE and 0xFFFFFFFF mean no colour.
ANNPROP_VALUE_CLASS(CColorProp, ULONG);
ANNPROP_VALUE_CLASS(CStringProp, CAtlString);
ANNPROP_VALUE_CLASS(CStringAProp, CAtlStringA);
ANNPROP_VALUE_CLASS(CPointFProp, PointF);
ANNPROP_VALUE_CLASS(CPositionProp, LONG);
ANNPROP_VALUE_CLASS(CDashStyleProp, eSDDashStyle);
ANNPROP_VALUE_CLASS(CLineCapProp, eSDLineCap);
// Borrowed pointers: the record never frees what they point to.
ANNPROP_VALUE_CLASS(CAnnotationArrayPtrProp, CAnnotationArray*);
ANNPROP_VALUE_CLASS(CStringArrayProp, CAtlArray<CAtlString>*);
ANNPROP_VALUE_CLASS(CSnapRectPtrProp, CSnapRect*);
ANNPROP_VALUE_CLASS(CTextPropertiesPtr, CTextProperties*);

#undef ANNPROP_VALUE_CLASS

// One named custom property of an object (code 72).
class CCustomProp : public CAnnProp
{
public:
    explicit CCustomProp(PROPERTYID id = PROPID_CUSTOMPROPERTY) : CAnnProp(id) {}
    CCustomProp(PROPERTYID id, const CAtlString& name, const CAtlString& value)
        : CAnnProp(id), m_name(name), m_value(value)
    {
    }
    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    CAtlString m_name;
    CAtlString m_value;
};

// A named record wrapping another record, which it owns (code 171).
class CMetaProp : public CAnnProp
{
public:
    explicit CMetaProp(PROPERTYID id = PROPID_METAPROPERTY) : CAnnProp(id), m_pValue(nullptr) {}
    CMetaProp(const CAtlString& name, const CAnnProp& value);
    CMetaProp(const CMetaProp&) = delete;
    CMetaProp& operator=(const CMetaProp&) = delete;
    ~CMetaProp() override;

    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    CAtlString m_name;
    CAnnProp* m_pValue;
};

// How a question choice is marked: a tick, a cross or an arrow beside it;
// 3 is the "not set" marking.
enum E_CORRECTNESS : int32_t {
    CORRECTNESS_CORRECT = 0,
    CORRECTNESS_WRONG = 1,
    CORRECTNESS_ARROW = 2,
    CORRECTNESS_INVALID = 3
};

// A choice's marking with its text and number (code 103).
class CCorrectnessProp : public CAnnProp
{
public:
    explicit CCorrectnessProp(PROPERTYID id = 103)
        : CAnnProp(id), m_correctness(CORRECTNESS_INVALID), m_number(0), m_reserved(0)
    {
    }
    CAnnProp* Clone() const override;
    // Only the marking counts.
    bool IsEqual(const CAnnProp& other) const override;
    // Resets the marking alone.
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    E_CORRECTNESS m_correctness;
    CAtlString m_text;
    int32_t m_number;
    uint32_t m_reserved;
};

// An object and a point (the side-length label of a shape).
class CSideLengthProperty : public CAnnProp
{
public:
    explicit CSideLengthProperty(PROPERTYID id) : CAnnProp(id) {}
    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    CComPtr<IAnnotation4Base> m_object;
    PointF m_point;
};

// The shape object that holds a text, with four values of the text kind.
class CTextShape : public CAnnProp
{
public:
    explicit CTextShape(PROPERTYID id) : CAnnProp(id), m_values{0, 0, 0, 0} {}
    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    CComPtr<IAnnotation4Base> m_object;
    LONG m_values[4];
};

// The caller's format record of one table cell (not owned) and the cell.
class CTableCellProperties : public CAnnProp
{
public:
    explicit CTableCellProperties(PROPERTYID id) : CAnnProp(id), m_pCell(nullptr), m_nCell(-1) {}
    CTableCellProperties(PROPERTYID id, CBasicCellProperty* cell, LONG index)
        : CAnnProp(id), m_pCell(cell), m_nCell(index)
    {
    }
    ~CTableCellProperties() override;
    CAnnProp* Clone() const override;
    bool IsEqual(const CAnnProp& other) const override;
    void SetInvalidValue() override;
    void CopyFrom(const CAnnProp& other) override;

    CBasicCellProperty* m_pCell;
    LONG m_nCell;
};
