// Test stand-ins for response panels and compound question objects.
#pragma once

#include <map>
#include <string>

#include "DocumentTestSupport.h"
#include "FakeAnnotation4List.h"
#include "IFlashPanel.h"
#include "TextSpansLinux.h"

// A response panel: its variables, and its data and state properties.
class CResponsePanel : public CPageObject, public IFlashPanel
{
public:
    CResponsePanel() : CPageObject(ANNOTATION_FLASHPANEL) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // Code that asks an object for this interface finds a panel here, with the reference
        // already counted for the caller.
        if (riid == UUID_IFlashPanel) {
            *out = static_cast<IFlashPanel*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, out);
    }
    // One count serves both bases, so a release through either interface balances an AddRef
    // through the other.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }
    CAtlString GetPanelType() override { return L"response"; }
    // Reading a name that was never set gives an empty string and also adds an empty entry to the
    // map, which matters to a test that counts the variables.
    CAtlString GetPanelVariable(const CAtlString& name) override { return variables[name.GetString()].c_str(); }
    void SetPanelVariable(const CAtlString& name, const CAtlString& value) override
    {
        variables[name.GetString()] = value.GetString();
    }
    CAtlString GetPanelState() override { return state; }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // Only a CStringProp can receive these texts; the same ids asked for with another property
        // type go to the base class.
        if (CStringProp* text = PropAs<CStringProp>(property)) {
            if (property->GetPropertyID() == 77) {
                text->SetValue(data);
                return S_OK;
            }
            if (property->GetPropertyID() == 78) {
                // The same field GetPanelState returns, so a state stored as property 78 is seen
                // by both routes.
                text->SetValue(state);
                return S_OK;
            }
        }
        return CPageObject::GetProperty(property);
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        // Each CStringProp ends here with S_OK, but only ids 77 and 78 change anything; the rest
        // do not reach the base class.
        if (const CStringProp* text = dynamic_cast<const CStringProp*>(&property)) {
            if (property.GetPropertyID() == 77)
                data = text->GetValue();
            else if (property.GetPropertyID() == 78)
                state = text->GetValue();
            return S_OK;
        }
        return CPageObject::StoreProperty(property);
    }
    std::map<std::wstring, std::wstring> variables;
    CAtlString data;
    CAtlString state;
};

// A compound question object: number label and question text as children.
class CQuestionObject : public CPageObject
{
public:
    CQuestionObject(ANNOTATION_TYPE type, const char* description, const wchar_t* label, const wchar_t* text)
        : CPageObject(type), m_description(description), m_children(new CFakeAnnotation4List())
    {
        // The label is inserted before the question text, and the list must already exist, which
        // the initializer above ensures.
        AddChild(label);
        AddChild(text);
    }
    // Ends the reference held since construction; someone who obtained the list through
    // QueryInterface has to rely on their own.
    ~CQuestionObject() override { m_children->Release(); }
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The child list answers for itself, so the pointer is not another face of this object.
        if (riid == UUID_IAnnotation4List)
            return m_children->QueryInterface(riid, out);
        return CPageObject::QueryInterface(riid, out);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        if (CStringAProp* text = PropAs<CStringAProp>(property)) {
            // The description is fixed at construction: this class has no store of its own for
            // property 76, and reads keep giving the constructor's text.
            if (property->GetPropertyID() == 76) {
                text->SetValue(m_description);
                return S_OK;
            }
        }
        return CPageObject::GetProperty(property);
    }

private:
    void AddChild(const wchar_t* text)
    {
        CComPtr<IAnnotation4Base> child = CTextHelper::CreateTextAnnotation(text, nullptr, nullptr, 800, 600, true);
        m_children->InsertAnnotation(child, -1);
    }
    CAtlStringA m_description;
    CFakeAnnotation4List* m_children;
};

