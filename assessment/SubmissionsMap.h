// The map of submission documents that the assessment store keeps and the
// document's assessment XML hands out: a submissions element's "xml:id"
// ("submissions." and the assessment's identifier) to a document whose root
// is a copy of that element. Inserting under a key replaces its entry.
#pragma once

#include "AtlString.h"

#include <boost/shared_ptr.hpp>

#include <map>

namespace Tallix {
class XmlDocument;
}

typedef std::map<CAtlString, boost::shared_ptr<Tallix::XmlDocument>> SubmissionsMap;
