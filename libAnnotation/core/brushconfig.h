// The fill setting of closed objects, page backgrounds and table cells: a
// kind selector plus one sub-setting per kind (solid, texture picture, linear
// gradient, hatch). It makes drawing brushes on demand, compares itself with
// other fills and writes itself as an SVG "defs" block named by its id.
#pragma once

#include <boost/shared_ptr.hpp>

#include "AtlString.h"
#include "SDTypes.h"
#include "WinTypes.h"
#include "orvelfileutils.h"

class IORVELXMLWriter;
class ITempFileManager;
class SDBrush;
class SDImage;

// Replaces the alpha byte of an ARGB colour.
Color ColorWithAlpha(Color const& color, unsigned char alpha);

class SDSolidBrushConfigure
{
public:
    SDSolidBrushConfigure();
    SDSolidBrushConfigure(SDSolidBrushConfigure const& other);
    SDSolidBrushConfigure& operator=(SDSolidBrushConfigure const& other);
    ~SDSolidBrushConfigure();

    bool IsSame(SDSolidBrushConfigure const& other) const;
    SDBrush* GetBrush() const;
    SDBrush* GetBrush(unsigned char alpha) const;
    static SDBrush* GetTransparentBrush(unsigned char alpha);
    COLORREF Pseudo_GetColor() const;
    // Solid fills are written inline by their objects, never as definitions.
    HRESULT GenerateSVG(IORVELXMLWriter* writer, CAtlString const& id) const;

    Color m_Color;
};

class SDLinearGradientBrushConfigure
{
public:
    SDLinearGradientBrushConfigure();
    SDLinearGradientBrushConfigure(SDLinearGradientBrushConfigure const& other);
    // Takes the other's manager only when it has one.
    SDLinearGradientBrushConfigure& operator=(SDLinearGradientBrushConfigure const& other);
    ~SDLinearGradientBrushConfigure();

    // Colours, mode and colour count; the box does not count.
    bool IsSame(SDLinearGradientBrushConfigure const& other) const;
    void SetBoundingBox(RectF const& box);
    void AttachTempFileManager(ITempFileManager* manager);
    COLORREF Pseudo_GetColor() const;
    SDBrush* GetBrush() const;
    // Over the given box when there is one, else the stored box.
    SDBrush* GetBrush(unsigned char alpha, RectF const* box) const;
    HRESULT GenerateSVG(IORVELXMLWriter* writer, CAtlString const& id) const;

    RectF m_BoundingBox;
    Color m_Color1;
    Color m_Color2;
    eSDLinearGradientMode m_Mode;
    int m_nColors;
    ITempFileManager* m_pTempFileManager;
};

class SDHatchBrushConfigure
{
public:
    SDHatchBrushConfigure();
    SDHatchBrushConfigure(SDHatchBrushConfigure const& other);
    SDHatchBrushConfigure& operator=(SDHatchBrushConfigure const& other);
    ~SDHatchBrushConfigure();

    // Colours and style; the pattern size does not count.
    bool IsSame(SDHatchBrushConfigure const& other) const;
    void AttachTempFileManager(ITempFileManager* manager);
    COLORREF Pseudo_GetColor() const;
    SDBrush* GetBrush(bool flip) const;
    SDBrush* GetBrush(unsigned char alpha, bool flip) const;
    HRESULT GeneratePatternDescriptor(IORVELXMLWriter* writer) const;
    HRESULT GenerateSVG(IORVELXMLWriter* writer, CAtlString const& id) const;

    Color m_ForeColor;
    Color m_BackColor;
    float m_fPatternWidth;
    float m_fPatternHeight;
    eSDHatchStyle m_Style;
    ITempFileManager* m_pTempFileManager;
};

// A picture tiled over the area. The picture is loaded from its file on every
// copy (Flush) and never shared between two fill values.
class SDTextureBrushConfigure
{
public:
    SDTextureBrushConfigure();
    SDTextureBrushConfigure(SDTextureBrushConfigure const& other);
    // Wrap mode, path and token (and the manager when the other has one);
    // the box stays.
    SDTextureBrushConfigure& operator=(SDTextureBrushConfigure const& other);
    ~SDTextureBrushConfigure();

    void SetBoundingBox(RectF const& box);
    void AttachTempFileManager(ITempFileManager* manager);
    // The picture inside the working folder's images directory when a
    // manager and a token exist, else the stored path.
    COrvelFilePath GetPathToTempFile() const;
    // Reloads the picture from the resolved path; an empty path drops it.
    void Flush();
    // Without a manager, links the picture to the file of the same name in
    // the folder.
    void ReAttachTextureImage(COrvelDirectoryPath const& folder);
    // Keeps a private temporary copy of the file as the picture path.
    HRESULT HandleImageInternallySinceNoTempFileManager(COrvelFilePath const& path);
    void GetBrushImageSize(float& width, float& height, bool forThumbnail, int refWidth,
                           int refHeight) const;
    SDBrush* GetImageBrush(unsigned char alpha, bool flip, float width, float height) const;
    SDBrush* GetBrush(unsigned char alpha, bool flip) const;
    SDBrush* GetBrush(bool flip) const;
    SDBrush* GetBrushForThumbnail(unsigned char alpha, bool flip, int width, int height) const;
    bool IsSame(SDTextureBrushConfigure const& other) const;
    COLORREF Pseudo_GetColor() const;
    HRESULT GenerateTextureDescriptor(IORVELXMLWriter* writer) const;
    HRESULT GenerateSVG(IORVELXMLWriter* writer, CAtlString const& id) const;

    boost::shared_ptr<SDImage> GetImage() const { return Picture(); }

    RectF m_BoundingBox;
    eSDWrapMode m_WrapMode;
    // A file path of the picture.
    CAtlString m_strPath;
    // The picture's name in the working folder, "images/" and the file name.
    CAtlString m_strToken;
    ITempFileManager* m_pTempFileManager;

private:
    void PictureSize(int& width, int& height) const;
    // A picture of the working folder is asked of it at each use and never
    // held here: it is decoded when first drawn (a lesson opens without
    // decoding the pictures of pages nobody looks at) and the folder may
    // drop it again when it has not been drawn for a while.
    boost::shared_ptr<SDImage> Picture() const;
    bool TakesManagedPicture(COrvelFilePath const& path) const;

    mutable boost::shared_ptr<SDImage> m_pImage;
    mutable bool m_bManagedPicture = false;
};

class SDBrushConfigure
{
public:
    // The kind code of a fill without any paint.
    static const eSDBrushType BrushTypeTransparent = static_cast<eSDBrushType>(4);

    SDBrushConfigure();
    // The name is not used.
    SDBrushConfigure(int id, CAtlString const& name);
    SDBrushConfigure(SDBrushConfigure const& other);
    SDBrushConfigure& operator=(SDBrushConfigure const& other);
    virtual ~SDBrushConfigure();

    eSDBrushType GetActiveBrushType() const { return m_eBrushType; }
    // Solid white; nothing else changes.
    void SetDefault();
    // A fresh id from the saved-fill counter.
    void ResetID();
    // The id as decimal text, the id of the fill's SVG definition.
    CAtlString GetAlias() const;
    void SetBoundingBox(RectF const& box);
    void AttachTempFileManager(ITempFileManager* manager);
    // One representative colour as 0x00BBGGRR.
    COLORREF Pseudo_GetColor() const;
    bool IsSame(SDBrushConfigure const& other) const;
    // Whether the ids are equal; only then is same set to IsSame.
    bool IsSameSettingWithID(SDBrushConfigure const& other, bool& same) const;

    // New brushes owned by the caller, stamped with the fill's id; null for
    // an unknown kind or a texture without a picture.
    SDBrush* GetBrush(bool flip) const;
    SDBrush* GetBrush(unsigned char alpha, bool flip, RectF const* box) const;
    SDBrush* GetBrushForThumbnail(unsigned char alpha, bool flip, int width, int height,
                                  RectF const* box) const;

    // The "defs" block of texture, gradient and hatch fills; nothing for
    // solid and transparent ones.
    HRESULT GenerateSVG(IORVELXMLWriter* writer);
    CAtlString GetSVGString();

    eSDBrushType m_eBrushType;
    SDSolidBrushConfigure m_SolidBrush;
    SDLinearGradientBrushConfigure m_LinearGradientBrush;
    SDHatchBrushConfigure m_HatchBrush;
    SDTextureBrushConfigure m_TextureBrush;
    unsigned char m_Alpha;
    int m_nID;
};

bool operator==(SDBrushConfigure const& a, SDBrushConfigure const& b);
bool operator!=(SDBrushConfigure const& a, SDBrushConfigure const& b);
