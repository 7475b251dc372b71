// Stand-ins for the response-question objects: parts that keep the
// properties the page writes on them, a maker of them, matching pieces and
// ordering items that remember their partners.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "FakeAnnotation4List.h"
#include "IAnnotationMatching.h"
#include "IAnnotationOrdering.h"
#include "IQuestionObjectMaker.h"
#include "PageEditingTestSupport.h"

// A matching piece with its own height and a partner (held weakly, as the
// pieces hold each other).
class CPuzzlePiece : public CPageObject, public IAnnotationMatching
{
public:
    // The height at construction is remembered apart from the position, so later stretching cannot
    // lose it.
    explicit CPuzzlePiece(RectF bounds) : CPageObject(ANNOTATION_TYPE(24), bounds), m_ownHeight(bounds.Height) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The cast picks the matching base inside the object, whose address can differ from that
        // of the page object. The caller receives a counted reference and has to release it.
        if (riid == UUID_IAnnotationMatching) {
            *out = static_cast<IAnnotationMatching*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, out);
    }
    // Both bases declare the counting methods; forwarding them to CPageObject keeps one count
    // whichever interface the holder uses.
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }
    // Replaces the whole rectangle, not just the height.
    void SetPuzzleHeight(RectF rect) override { put_RawPosition(rect); }
    // The rectangle is filled for the caller; what it held before is not used. Position and width
    // stay as last put and only the height goes back: a piece built 40 high and stretched to 70
    // returns to 40.
    void RestorePuzzleHeight(RectF& rect) override
    {
        get_RawPosition(&rect);
        rect.Height = m_ownHeight;
        put_RawPosition(rect);
    }
    // The reference passed in ends with the call and only the plain pointer stays, so the test
    // must keep the partner alive for as long as GetMatch may be called. Two counted pointers here
    // would keep both pieces alive for good.
    void SetMatch(CComPtr<IAnnotationMatching> match) override { m_match = match.p; }
    CComPtr<IAnnotationMatching> GetMatch() override { return CComPtr<IAnnotationMatching>(m_match); }

private:
    float m_ownHeight;
    IAnnotationMatching* m_match = nullptr;
};

// An ordering item of the left (column 1) or right column.
class COrderingItem : public CPageObject, public IAnnotationOrdering
{
public:
    COrderingItem(RectF bounds, bool left) : CPageObject(ANNOTATION_TYPE(25), bounds), m_left(left) {}
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        if (riid == UUID_IAnnotationOrdering) {
            *out = static_cast<IAnnotationOrdering*>(this);
            AddRef();
            return S_OK;
        }
        return CPageObject::QueryInterface(riid, out);
    }
    ULONG AddRef() override { return CPageObject::AddRef(); }
    ULONG Release() override { return CPageObject::Release(); }
    HRESULT GetProperty(CAnnProp* property) override
    {
        // The column is computed from the side given at construction, 1 for left and 2 for right.
        // A property 99 of another type than CPositionProp goes on to the base class.
        if (property->GetPropertyID() == 99) {
            if (CPositionProp* column = PropAs<CPositionProp>(property)) {
                column->SetValue(m_left ? 1 : 2);
                return S_OK;
            }
        }
        return CPageObject::GetProperty(property);
    }
    void SetMatch(CComPtr<IAnnotationOrdering> match) override { m_match = match.p; }
    CComPtr<IAnnotationOrdering> GetMatch() override { return CComPtr<IAnnotationOrdering>(m_match); }
    // Gives the partner without taking a reference, enough for comparing identities.
    IAnnotationOrdering* Match() const { return m_match; }

private:
    bool m_left;
    IAnnotationOrdering* m_match = nullptr;
};

// A question part that keeps any property it is given and may hold parts.
class CMadePart : public CPageObject
{
public:
    // A compound part gets two text children, the label inserted before the body; any other part
    // has no list at all, and m_parts stays null.
    CMadePart(ANNOTATION_TYPE type, RectF bounds, bool compound) : CPageObject(type, bounds)
    {
        if (compound) {
            m_parts = new CFakeAnnotation4List();
            CComPtr<CPageObject> label = MakeObject(ANNOTATION_TEXT), body = MakeObject(ANNOTATION_TEXT);
            m_parts->InsertAnnotation(label.p, -1);
            m_parts->InsertAnnotation(body.p, -1);
        }
    }
    // Gives back the reference the part has held since it created the list.
    ~CMadePart() override
    {
        if (m_parts)
            m_parts->Release();
    }
    HRESULT QueryInterface(const _GUID& riid, void** out) override
    {
        // The list itself answers, not this part, so the pointer returned belongs to a separate
        // object. Without children the request goes to the base class, which is how a simple part
        // differs from a compound one.
        if (riid == UUID_IAnnotation4List && m_parts)
            return m_parts->QueryInterface(riid, out);
        return CPageObject::QueryInterface(riid, out);
    }
    HRESULT GetProperty(CAnnProp* property) override
    {
        auto found = m_kept.find(property->GetPropertyID());
        // Nothing has been stored under this id yet, so the base class answers.
        if (found == m_kept.end())
            return CPageObject::GetProperty(property);
        property->CopyFrom(*found->second);
        return S_OK;
    }
    HRESULT StoreProperty(const CAnnProp& property) override
    {
        const PROPERTYID id = property.GetPropertyID();
        // Only these seven ids are kept here; every other property is left to the base class.
        if (id != 71 && id != 76 && id != 99 && id != 103 && id != 106 && id != 107 && id != 122)
            return CPageObject::StoreProperty(property);
        // A clone is kept because the caller's property may be a temporary. Storing the same id
        // again replaces the earlier clone.
        m_kept[id].reset(property.Clone());
        return S_OK;
    }
    CAtlStringA Narrow(PROPERTYID id)
    {
        CStringAProp p(id);
        // The marker tells a property that could not be read from one that holds an empty string.
        return SUCCEEDED(GetProperty(&p)) ? p.GetValue() : CAtlStringA("<none>");
    }
    bool LabelLeft()
    {
        // Starts as true and the result of the read is ignored, so a part that was never told
        // otherwise reports its label on the left.
        CBoolProp p(122, true);
        GetProperty(&p);
        return p.GetValue();
    }
    CFakeAnnotation4List* m_parts = nullptr;

private:
    std::map<PROPERTYID, std::shared_ptr<CAnnProp>> m_kept;
};

// Makes parts of given sizes and records what it was asked for.
class CFakeQuestionMaker : public IQuestionObjectMaker
{
public:
    CComPtr<IAnnotation4Base> CreateQuestionAnnotation(const SQuestionObjectSpec& s, const CFontInfo&,
                                                       ITempFileManager*) override
    {
        // Holds the latest request only, while the made list grows with each call.
        outline = s;
        CComPtr<CMadePart> q(new CMadePart(ANNOTATION_TYPE(14), RectF(0, 0, 740, 60), true));
        q->PutProperty(CStringAProp(76, "<questiontext format='" + s.format + "' correct='1'/>"));
        made.push_back(q);
        return CComPtr<IAnnotation4Base>(q.p);
    }
    CComPtr<IAnnotation4Base> CreateQuestionChoiceAnnotation(int number, const CAtlString& label, const CAtlString& body,
                                                             const CAtlStringA&, const CFontInfo&, ITempFileManager*,
                                                             bool junior) override
    {
        labels.push_back(label);
        bodies.push_back(body);
        // Numbers start at 1 and the widths repeat: with widths 100 and 150, choices 1, 2 and 3
        // become 100, 150 and 100 wide. With no widths set, each choice is 200 wide.
        const float width = choiceWidths.empty() ? 200 : choiceWidths[(number - 1) % choiceWidths.size()];
        // compoundChoices is read at this moment, so a test has to set it before the choices are
        // made.
        CComPtr<CMadePart> c(new CMadePart(ANNOTATION_TYPE(junior ? 28 : 21), RectF(0, 0, width, 40), compoundChoices));
        CAtlStringA description;
        // The description carries only the number; label and body text are found in the recorded
        // lists, not in the part.
        description.Format("<choicetext label='%i'/>", number);
        c->PutProperty(CStringAProp(76, description));
        made.push_back(c);
        return CComPtr<IAnnotation4Base>(c.p);
    }
    CComPtr<IAnnotation4Base> CreateQuestionShortQuestionAnnotation(bool numeric) override
    {
        // Answer boxes are never compound, whatever compoundChoices says.
        CComPtr<CMadePart> b(new CMadePart(ANNOTATION_TYPE(numeric ? 26 : 27), RectF(0, 0, 300, 80), false));
        made.push_back(b);
        return CComPtr<IAnnotation4Base>(b.p);
    }
    CComPtr<IAnnotation4Base> CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& label, int number) override;
    SQuestionObjectSpec outline;
    std::vector<float> choiceWidths;
    bool compoundChoices = false;
    std::vector<CAtlString> labels, bodies;
    // Questions, choices and answer boxes share this list in the order they were made; left
    // ordering items go to leftItems instead.
    std::vector<CComPtr<CMadePart>> made;
    std::vector<CComPtr<COrderingItem>> leftItems;
};

// The number is ignored. The label is recorded in the same list as the choice labels, so a test
// using both finds them mixed in call order.
inline CComPtr<IAnnotation4Base> CFakeQuestionMaker::CreateLeftOrderingQuestionChoiceAnnotation(const CAtlString& label,
                                                                                                 int)
{
    labels.push_back(label);
    CComPtr<COrderingItem> item(new COrderingItem(RectF(0, 0, 100, 30), true));
    leftItems.push_back(item);
    // The item has two bases, and the cast names the page object one as the way to the annotation
    // interface.
    return CComPtr<IAnnotation4Base>(static_cast<CPageObject*>(item.p));
}
