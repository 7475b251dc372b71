// A label pinned to a point of a 3D model: wraps the page object shown as
// the label and is handed to the 3D engine, which owns it from then on.
#pragma once

#include "AnnProp.h"
#include "ComPtr.h"
#include "IAnnotation4Base.h"
#include "IObject3D.h"

class ITempFileManager;
class IORVELXMLWriter;
class TiXmlElement;
class QPaintDevice;

// What the engine asks of a label's content.
class I3DSceneElement
{
public:
    virtual ~I3DSceneElement() {}
    virtual HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer) = 0;
    virtual HRESULT LoadFromXML(TiXmlElement* element, ITempFileManager* folder) = 0;
    virtual HRESULT PutProperty(const CAnnProp& property) = 0;
    virtual HRESULT GetProperty(CAnnProp* property) = 0;
    virtual bool IsTextContent() const = 0;
    virtual bool IsTextInShapeContent() const = 0;
    virtual int GetContentType() const = 0;
    virtual bool GetShow() const = 0;
    virtual void SetShow(bool show) = 0;
    virtual HITTEST HitTest(PointF point, float zoom, unsigned long long flags) = 0;
    // An empty pointer is no way to clear the content: CLabel ignores it.
    virtual void SetContent(CComPtr<IAnnotation4Base>& content) = 0;
};

// Joins two roles in one object: the engine pulls pixels through IFSRenderer, while saving,
// loading and properties go through I3DSceneElement to the wrapped object.
class CLabel : public I3DSceneElement, public IFSRenderer
{
public:
    CLabel();
    // A null argument, or a pointer to null, gives an empty label.
    explicit CLabel(IAnnotation4Base** content);
    ~CLabel() override;

    HRESULT SaveToXML(XSAVE mode, IORVELXMLWriter* writer) override;
    // Loads into the present content if there is one, and otherwise creates it, which is when the
    // folder is used.
    HRESULT LoadFromXML(TiXmlElement* element, ITempFileManager* folder) override;
    HRESULT PutProperty(const CAnnProp& property) override;
    HRESULT GetProperty(CAnnProp* property) override;
    bool IsTextContent() const override;
    bool IsTextInShapeContent() const override;
    int GetContentType() const override;
    bool GetShow() const override { return m_bShow; }
    void SetShow(bool show) override { m_bShow = show; }
    // Answers HITTEST_BODY whatever the point, zoom or flags.
    HITTEST HitTest(PointF point, float zoom, unsigned long long flags) override;
    void SetContent(CComPtr<IAnnotation4Base>& content) override;

    unsigned char* GetRenderingResult(float zoom, int& width, int& height, unsigned int& value1,
                                      unsigned int& value2) override;
    unsigned char* GetCloseButtonImage(int& width, int& height, unsigned int& value1,
                                       unsigned int& value2) override;

    // Refers to the member itself, so it follows SetContent and ClearContent; copy it to keep the
    // object alive beyond them.
    const CComPtr<IAnnotation4Base>& GetContent() const { return m_content; }
    // Gives up the label's reference; the page object lives on if others hold it. A later
    // LoadFromXML then creates a new content.
    void ClearContent() { m_content.Release(); }
    // Makes the close-button bitmap; this program makes none and answers 0.
    static int CreateHDCBMP(int width, int height, QPaintDevice** device, void** handle1, void** handle2,
                            unsigned char** pixels, unsigned int* value1, unsigned int* value2);

private:
    CComPtr<IAnnotation4Base> m_content;
    bool m_bShow;
    // Where the close button is painted; null means that there is no such image.
    QPaintDevice* m_pDevice;
    unsigned int m_value1;
    unsigned int m_value2;
    // Answered after painting on m_pDevice, so both must refer to the same bitmap memory.
    unsigned char* m_pPixels;
};
