// A protractor on a page: the semicircle of the fixture stands at (100, 100),
// 400 wide, so one protractor unit is one page unit and the centre lies at
// (300, 300). Points are placed by protractor units (y upward).
#pragma once

#include "AnnotationProtractor.h"
#include "MeasuringToolTestSupport.h"
#include "xmlannotation.h"

class ProtractorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureWidgetApplication();
        setlocale(LC_NUMERIC, "C");
        RegisterBuiltInAnnotationKinds();
        protractor = Make(true, 100.0f, 100.0f, 400.0f);
    }

    static CComPtr<CoAnnotationProtractor> Make(bool semicircle, float left, float top, float width,
                                                float rotation = 0.0f)
    {
        CComPtr<CoAnnotationProtractor> made;
        made.Attach(new CoAnnotationProtractor(nullptr, semicircle));
        const float height = semicircle ? width * 216.0f / 400.0f : width;
        made->put_RawPosition(left, top, left + width, top + height, false);
        made->put_Rotation(rotation, nullptr);
        return made;
    }

    void Use(CComPtr<CoAnnotationProtractor> other) { protractor = other; }

    // The unrotated frame's point at protractor units (x, y).
    PointF Frame(float x, float y)
    {
        RectF raw = Raw();
        const float depth = protractor->IsSemiCircle() ? 216.0f : 400.0f;
        return PointF(raw.X + (x + 200.0f) * raw.Width / 400.0f, raw.Y + (200.0f - y) * raw.Height / depth);
    }

    // The page point at protractor units, through the rotation.
    PointF Page(float x, float y)
    {
        PointF point = Frame(x, y);
        protractor->TransformAroundPoint(point, protractor->GetCenterPoint());
        return point;
    }

    // The page point at a radius and a page angle about the centre
    // (degrees, clockwise on the page).
    PointF Polar(float radius, float degrees)
    {
        const PointF c = protractor->GetCenterPoint();
        const float scale = Raw().Width / 400.0f;
        const float a = degrees * 3.1415927f / 180.0f;
        return PointF(c.X + radius * scale * std::cos(a), c.Y + radius * scale * std::sin(a));
    }

    RectF Raw()
    {
        RectF raw;
        protractor->get_RawPosition(&raw);
        return raw;
    }

    void SetLock(LONG bits) { ASSERT_EQ(S_OK, protractor->PutProperty(CLongProp(PROPID_LOCKFLAGS, bits))); }

    // A press straight to the protractor, as the selected-object layer
    // passes it on.
    HRESULT Press(PointF point, tagINTERACTION_TYPE* type = nullptr, CURSORACTION* action = nullptr)
    {
        CURSORACTION a = 7;
        tagINTERACTION_TYPE t = INTERACTION_TYPE_NONE;
        const HRESULT hr = protractor->OnLButtonDown(SDGraphicsContextPtr(), point, 0, 1.0f, a, t);
        if (type)
            *type = t;
        if (action)
            *action = a;
        return hr;
    }

    // Both release calls of the layer.
    void Release(PointF point)
    {
        static_cast<IAnnotation4Base*>(protractor.p)->OnLButtonUp(0, point, 1.0f);
        static_cast<IAnnotation4ActiveContent*>(protractor.p)->OnLButtonUp(0, point, 1.0f);
    }

    HRESULT Load(const char* text)
    {
        boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
        EXPECT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, text));
        return protractor->LoadFromXML(document->RootElement());
    }

    CComPtr<IAnnotation4Base> PenModel() { return CreateAnnotationObject(ANNOTATION_PEN, nullptr); }

    CComPtr<CoAnnotationProtractor> protractor;
};

// An object's element as written, parsed back.
inline boost::shared_ptr<TiXmlDocument> SavedElement(IAnnotation4Base* object)
{
    CAtlStringA text;
    EXPECT_EQ(S_OK, CXMLAnnotationHelper::GenerateXMLStringFromAnnotation(object, text, XSAVE_NORMAL));
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument());
    EXPECT_EQ(S_OK, TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.GetString())) << text.GetString();
    return document;
}
