// The root of an Ovl document ("OVLDocument"): version texts, an info text
// and the ordered top-level objects; read from and written to a file.
#pragma once

#include "OvlObjectModel.h"

class COrvelFilePath;
class OvlWidgetModel;
class TiXmlDocument;

class OvlDocumentModel : public OvlObjectModel
{
public:
    static const CAtlStringA ELEMENT_NAME;
    static const CAtlString DEFAULT_VERSION;
    static const char* const VERSION_ATTR_NAME;
    static const char* const LOAD_VERSION_ATTR_NAME;
    static const char* const INFO_ATTR_NAME;

    OvlDocumentModel();
    ~OvlDocumentModel() override;

    void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok) override;
    void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const override;
    void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok) override;
    CAtlStringA GetXmlElementName() const override;

    // False, and the model unchanged, when the file is missing, unreadable,
    // not well-formed or holds no element.
    virtual bool InitializeFromFile(const COrvelFilePath& path);
    // The old file stays as it was unless the whole new one was written.
    virtual bool SaveToFile(const COrvelFilePath& path) const;
    virtual boost::shared_ptr<TiXmlDocument> GetXmlDocument() const;
    virtual CAtlString GetInfo() const;
    virtual CAtlString GetVersion() const;
    virtual CAtlString GetLoadVersion() const;
    virtual void SetInfo(const CAtlString& info);
    virtual void SetVersion(const CAtlString& version);
    virtual void SetLoadVersion(const CAtlString& loadVersion);
    // An empty pointer is ignored.
    virtual void Add(const boost::shared_ptr<OvlObjectModel>& model);
    // Removes the top-level widget that GetWidgetWithId finds.
    virtual void Remove(const CAtlString& id);
    // The list the document saves, not a copy.
    virtual boost::shared_ptr<OvlObjectList> Objects() const;

    // Top-level widgets only; nested ones are the containers' to find.
    boost::shared_ptr<OvlWidgetModel> GetWidgetWithId(const CAtlString& id) const;

private:
    CAtlString m_version;
    CAtlString m_info;
    CAtlString m_loadVersion;
    boost::shared_ptr<OvlObjectList> m_objects;
};
