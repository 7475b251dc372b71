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
    // The loaded object of the kind with the identifier in the content
    // folder (a repository: the one of that folder), or null; for a record
    // of an object that may be gone, as nothing of it is read.
    static CGalleryObject* Find(eGalleryObjectType kind, const wchar_t* identifier, const COrvelDirectoryPath& folder);

    eGalleryObjectType GetType() const { return static_cast<eGalleryObjectType>(m_type); }
    const CAtlString& GetIdentifier() const { return m_identifier; }
    const COrvelDirectoryPath& GetFolder() const { return m_folder; }

private:
    static CGalleryObject* Search(CGalleryObject* recorded, eGalleryObjectType kind, const wchar_t* identifier,
                                  const COrvelDirectoryPath& folder);

    CGalleryObject* m_pObject;
    CAtlString m_identifier;
    COrvelDirectoryPath m_folder;
    int32_t m_type = GOT_None;
    bool m_modelKind = false;
};
