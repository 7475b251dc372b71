// Pieces of reading a package manifest "imsmanifest.xml" that its readers
// share: attribute texts, a resource's dependency and the page groups of
// the "pagegroups" organization.
#pragma once

#include "AtlContainers.h"
#include "AtlString.h"

class TiXmlElement;

// The attribute's text, UTF-8 decoded; empty when it is missing.
CAtlString ManifestAttribute(const TiXmlElement* element, const char* name);
// The "identifierref" of the resource's "dependency" child; empty without one.
CAtlString ManifestDependencyOf(const TiXmlElement* resource);
// For each item of every organization whose "id" is "pagegroups" (any
// case), in order: its "identifierref" and its title's text, each empty
// when missing, appended.
void ReadManifestPageGroups(const TiXmlElement* root, CAtlArray<CAtlString>& groupReferences,
                            CAtlArray<CAtlString>& groupTitles);
