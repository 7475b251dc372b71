// The one step of saving an object as a gallery item that a program may
// bring its own form of: copying the files the object depends on beside its
// page and writing the manifest that names them. The page file, preview,
// metadata and packing stay the gallery-item saver's.
#pragma once

#include "WinTypes.h"
#include "orvelfileutils.h"

class IAnnotation4Base;

class IGalleryItemPackageFiles
{
public:
    virtual ~IGalleryItemPackageFiles() = default;
    // folder already holds the page file (page) and the preview.
    virtual HRESULT WritePackageFiles(IAnnotation4Base* object, const COrvelDirectoryPath& folder,
                                      const COrvelFilePath& page) = 0;
};

// CGalleryItemFileHelper::SaveAnnotationToGalleryItemFile with the package
// files written by files.
HRESULT SaveAnnotationToGalleryItemFileWith(IAnnotation4Base* object, const COrvelFilePath& item,
                                            IGalleryItemPackageFiles& files);
