// A tree node remembered across a reload of the gallery's content: its
// kind, identifier and content folder, so that the folder tree can find the
// object that stands for it afterwards.
#pragma once

#include "AtlString.h"
#include "GalleryObject.h"
#include "orvelfileutils.h"

class CGalleryCachedObject
{
public:
    explicit CGalleryCachedObject(CGalleryObject* object);

    // The recorded object when it still exists, else the object of the same
    // kind and identifier in the same content folder, else null. Objects
    // outside the manifest model come back unchanged.
    CGalleryObject* GetObject() const;

    eGalleryObjectType GetType() const { return static_cast<eGalleryObjectType>(m_type); }
    const CAtlString& GetIdentifier() const { return m_identifier; }
    const COrvelDirectoryPath& GetFolder() const { return m_folder; }

private:
    CGalleryObject* m_pObject;
    CAtlString m_identifier;
    COrvelDirectoryPath m_folder;
    int32_t m_type = GOT_None;
    bool m_modelKind = false;
};
