// The add-on API's persistent values: named JSON values that a widget or an
// add-on keeps between sessions in "persist.json" of its own data folder.
// A host reads and writes only its own store.
#pragma once

#include "APIHandler.h"

#include <string>

namespace v1_0_0 {

class Persist : public CAPIHandler
{
public:
    explicit Persist(const boost::shared_ptr<CAPIServer>& server);
    bool canRoute() override;
    Tallix::StringBuffer Path() override;

    RouteStatus load(const json::jobject& params, RouteData& data);
    RouteStatus save(const json::jobject& params, RouteData& data);
    RouteStatus list(const json::jobject& params, RouteData& data);
    RouteStatus remove(const json::jobject& params, RouteData& data);

    // A host's store; undefined when it has none or it cannot be read.
    json::jobject loadData(std::string const& id);
    // Puts the store in place of the old file whole; false when it could
    // not be written (the old file is kept).
    bool saveData(std::string const& id, json::jobject const& data);

    // The store file of a host; empty when the host has no data folder.
    COrvelFilePath StoreFile(std::string const& id);

private:
    enum class Store { Read, Unreadable, NoFolder };
    Store readStore(std::string const& id, json::jobject& store);
    // Changes the caller's store with `change`, refusing a store file that
    // is there but does not parse: writing would lose what it holds.
    template <typename Change>
    RouteStatus changeStore(const json::jobject& params, Change change);
};

} // namespace v1_0_0
