// CoAnnotationLearningObject: the page object (type 17, element
// "learningobject") that stands for a packaged learning object kept under
// "learningobjects/" in the working folder. It never reads the package: it
// keeps the file, names it in the page file and draws a tile with an icon
// and the title; the common learning-object button opens it.
#pragma once

#include "AnnotationBase.h"

class CoAnnotationLearningObject : public CAnnotationBase
{
public:
    explicit CoAnnotationLearningObject(ITempFileManager* manager);
    ~CoAnnotationLearningObject() override;

    // Makes learning objects for type 17.
    static bool RegisterWithFactory();

    HRESULT GetProperty(CAnnProp* property) override;
    HRESULT LoadFromXML(TiXmlElement* element) override;
    // Nothing is written in the single-file, legacy and plain SVG forms.
    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer, long page) override;
    HRESULT DrawAnnotation(const SDGraphicsContextPtr& gc, RectF clip, bool thumbnail, float zoom) override;
    using CAnnotationBase::DrawAnnotation;
    // Unlike the common form it leaves the stored aspect ratio alone.
    void put_RawPosition(float left, float top, float right, float bottom, bool remember) override;
    using CAnnotationBase::put_RawPosition;
    ANNOTATION_TYPE GetAnnotationType() override;
    // Grows by the selection margin on every side; the zoom is not used.
    void AdjustBoundingRectToSelectionRect(RectF& rect, float zoom) override;
    // Inside the bounds, right and bottom edges excluded; the common test
    // is not consulted.
    HITTEST HitTestBody(PointF point, float zoom, unsigned long long mask) override;
    void AdjustSelectionRectToBoundingRect(RectF& rect, float zoom) override;

    // The working folder's path of the token, or the own copy's path.
    CAtlString GetPathToTempFile(bool unused = false);
    // The own copy of an object without a working folder: E_INVALIDARG for
    // a missing file, E_FAIL when the copy fails.
    HRESULT HandleFileInternallySinceNoTempFileManager(const COrvelFilePath& path);
    HRESULT SaveLearningObjectToXML(XSAVE mode, IORVELXMLWriter* writer);

    const CAtlString& GetTitle() const { return m_strTitle; }

private:
    CAtlString m_strTitle;
    COrvelFilePath m_ownTempFile;
};
