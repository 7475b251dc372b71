// Base of every model of an Ovl document: each model reads itself from one
// XML element and writes itself back as one. The element factory turns an
// element, or a piece of XML text, into the model its name stands for.
#pragma once

#include "AtlString.h"

#include <boost/shared_ptr.hpp>

#include <vector>

class TiXmlElement;

class OvlObjectModel
{
public:
    virtual ~OvlObjectModel();

    // Attributes first, then children; false when a step cleared the flag.
    virtual bool Initialize(const TiXmlElement* element);
    // A new, unattached element with all attributes and children.
    virtual boost::shared_ptr<TiXmlElement> GetXmlElement() const;
    virtual CAtlStringA GetXmlElementString() const;
    virtual void SaveAttributesToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const;
    virtual void LoadAttributesFromXmlElement(const TiXmlElement* element, bool& ok);
    virtual void SaveChildrenToXmlElement(const boost::shared_ptr<TiXmlElement>& element) const;
    virtual void LoadChildrenFromXmlElement(const TiXmlElement* element, bool& ok);
    virtual CAtlStringA GetXmlElementName() const = 0;

    // The model of the element, initialised from it, or empty when the
    // element is missing or its name is unknown.
    static boost::shared_ptr<OvlObjectModel> CreateOvlObject(const TiXmlElement* element);
    // The model of the text's first element, or empty when it holds none.
    static boost::shared_ptr<OvlObjectModel> CreateOvlObject(const CAtlStringA& text);
};

typedef std::vector<boost::shared_ptr<OvlObjectModel>> OvlObjectList;
