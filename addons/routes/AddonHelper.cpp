#include "AddonHelper.h"

#include "AddonHandler.h"

#include "RouteData.h"
#include "orvelfileutils.h"

namespace v1_0_0 {

json::jobject AddonHelper::getJSONForAddon(CAtlString const& id, boost::shared_ptr<CAddonHandler> handler)
{
    json::jobject description;
    if (!handler)
        return description;
    const boost::shared_ptr<AddonDefinition> definition = handler->getAddonDefinition(id);
    if (!definition)
        return description;
    description = json::parse("{}");
    description["id"] = json::jobject(definition->id);
    description["name"] = json::jobject(definition->name);
    description["version"] = json::jobject(definition->version);
    description["description"] = json::jobject(definition->description);
    description["company"] = json::jobject(definition->company);
    json::jobject contact = json::parse("{}");
    contact["phone"] = json::jobject(definition->phone);
    contact["email"] = json::jobject(definition->email);
    contact["address"] = json::jobject(definition->address);
    description["contact"] = contact;
    description["minimum-version"] = json::jobject(definition->minimumVersion);
    description["filename"] = json::jobject(COrvelFilePath(definition->packagePath).GetFileName());
    // The plain start address: the host key that the add-on tab adds to it
    // is the add-on's own secret.
    description["url"] = json::jobject(definition->url);
    description["icon"] = json::jobject(definition->icon.IsEmpty() ? CAtlString()
                                                                    : COrvelFilePath(definition->icon).GetFileName());
    if (definition->access == kRouteAddonAccess)
        description["accessAPI"] = json::jobject("addon");
    else if (definition->access == kRouteRestrictedAccess)
        description["accessAPI"] = json::jobject("restricted");
    if (definition->authors.GetCount() > 0) {
        json::jobject authors = json::parse("[]");
        for (size_t i = 0; i < definition->authors.GetCount(); ++i)
            authors.push(json::jobject(definition->authors[i]));
        description["authors"] = authors;
    }
    return description;
}

} // namespace v1_0_0
