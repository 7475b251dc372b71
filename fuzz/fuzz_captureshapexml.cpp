// The capture tool's shape reader, as a shape element reaches it from outside
// inside object XML: the root element is read into one capture shape, which
// is then bounded and hit-tested at its corners and centre. A failed read
// must leave an object that can still be asked both.
#include "FuzzSupport.h"
#include "ObjectFuzz.h"

#include "CaptureAnnotationKinds.h"
#include "CaptureAnnotationShape.h"
#include "ComPtr.h"
#include "XMLHelper.h"

#include <tinyxml.h>

#include <boost/shared_ptr.hpp>

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::StartObjectHarness("fuzz-captureshapexml");
    capture::RegisterCaptureAnnotationKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    boost::shared_ptr<TiXmlDocument> document(new TiXmlDocument);
    if (FAILED(TiXmlHelper::InitializeTiXmlDocumentFromText(document, text.c_str())) || !document->RootElement())
        return 0;
    CComPtr<capture::CoAnnotationShape> shape;
    shape.Attach(new capture::CoAnnotationShape(nullptr));
    shape->LoadFromXML(document->RootElement());
    const RectF area = shape->get_RedrawRectF();
    const PointF points[] = {PointF(area.X, area.Y), PointF(area.X + area.Width / 2.0f, area.Y + area.Height / 2.0f),
                             PointF(area.X + area.Width, area.Y + area.Height)};
    for (const PointF& point : points) {
        const capture::HITTEST hit = shape->HitTestBody(point, 1.0f, 0xFFFFFFFFu);
        FuzzSupport::Check(hit != 0 && (hit & (hit - 1)) == 0, "a body hit test gave no single code");
    }
    return 0;
}
