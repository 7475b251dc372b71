// Shared helpers of the table tests: the library's own object kinds (text,
// shapes, ink) registered, a working folder on a temporary directory, cell
// contents made through the object factory, and pixel probes of a table
// drawn into a bitmap.
#pragma once

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include "AnnProp.h"
#include "AnnotationFactory.h"
#include "AnnotationKinds.h"
#include "AnnotationTestSupport.h"
#include "InkTestSupport.h"
#include "SDBitmap.h"
#include "SDGraphicsContext.h"
#include "TextSpansLinux.h"
#include "TextTestSupport.h"
#include "tabledata.h"
#include "xmlannotation.h"

class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UsePrivateSettings();
        EnsureWidgetApplication();
        RegisterBuiltInAnnotationKinds();
    }

    ITempFileManager* Manager() { return &m_folder; }
    CFakeTempFileManager& Folder() { return m_folder; }

    // A filled rectangle shape of the library's own kind, read from its
    // element as a page would.
    CComPtr<IAnnotation4Base> Shape(const RectF& box, COLORREF fill = 0x0000FF)
    {
        CAtlStringA xml;
        xml.Format("<rect x=\"%f\" y=\"%f\" width=\"%f\" height=\"%f\" fill=\"#%02x%02x%02x\" "
                   "stroke=\"#%02x%02x%02x\" stroke-width=\"1\"/>",
                   double(box.X), double(box.Y), double(box.Width), double(box.Height), unsigned(fill & 0xFF),
                   unsigned((fill >> 8) & 0xFF), unsigned((fill >> 16) & 0xFF), unsigned(fill & 0xFF),
                   unsigned((fill >> 8) & 0xFF), unsigned((fill >> 16) & 0xFF));
        IAnnotation4Base* made = nullptr;
        EXPECT_EQ(CXMLAnnotationHelper::CreateAnnotationFromXMLText(xml.GetString(), Manager(), &made, false), S_OK);
        CComPtr<IAnnotation4Base> shape;
        shape.Attach(made);
        return shape;
    }

    // A text object laid out in the font.
    CComPtr<IAnnotation4Base> Text(const wchar_t* text, float points = 20.0f)
    {
        CFontInfo font(L"Liberation Sans", 0, points, false, false, false, 0);
        CComPtr<IAnnotation4Base> object =
            CTextHelper::CreateTextAnnotation(CAtlString(text), &font, Manager(), 400, 100, false);
        EXPECT_TRUE(object != nullptr);
        return object;
    }

    // A pen stroke through the points at the pen width.
    CComPtr<IAnnotation4Base> Ink(std::initializer_list<PointF> points, long width)
    {
        CComPtr<IAnnotation4Base> ink = CreateAnnotationObject(ANNOTATION_PEN, Manager());
        EXPECT_TRUE(ink != nullptr);
        if (ink) {
            CAtlArray<PointF> line;
            for (const PointF& p : points)
                line.Add(p);
            ink->PutProperty(CLongProp(PROPID_LINETHICKNESS, width));
            ink->InitializeAnnotationFromVectorList(line);
        }
        return ink;
    }

    static RectF RawBox(IAnnotation4Base* object)
    {
        RectF box;
        object->get_RawPosition(&box);
        return box;
    }

private:
    CFakeTempFileManager m_folder;
};

// A table drawn into a bitmap of its own, probed pixel by pixel.
class CTablePicture
{
public:
    CTablePicture(CTableData& table, int width, int height, bool flag = false, float zoom = 1.0f)
        : m_bitmap(new SDBitmap(width, height))
    {
        boost::shared_ptr<SDImage> image = m_bitmap;
        boost::shared_ptr<SDGraphicsContext> gc = SDGraphicsContext::FromImage(image);
        table.Draw(gc, flag, zoom);
    }

    uint32_t At(int x, int y) const
    {
        Color colour;
        m_bitmap->GetPixel(x, y, &colour);
        return colour.GetValue();
    }
    static int Alpha(uint32_t argb) { return int(argb >> 24); }

private:
    boost::shared_ptr<SDBitmap> m_bitmap;
};
