#include "security.h"

#include "replaceable.h"

namespace Tallix {

namespace {

Replaceable<TransportLayerSecurity::Maker>& CurrentMaker()
{
    static Replaceable<TransportLayerSecurity::Maker>* maker = new Replaceable<TransportLayerSecurity::Maker>;
    return *maker;
}

boost::shared_ptr<TransportLayerSecurity> Make(const unsigned short* peerName, const unsigned short* certificatePath,
                                               const unsigned short* keyPath)
{
    const TransportLayerSecurity::Maker maker = CurrentMaker().Get();
    // Without an engine there is none; callers then refuse the secure
    // connection rather than run it in the clear.
    if (!maker)
        return boost::shared_ptr<TransportLayerSecurity>();
    return maker(peerName, certificatePath, keyPath);
}

} // namespace

TransportLayerSecurity::~TransportLayerSecurity() = default;

boost::shared_ptr<TransportLayerSecurity> TransportLayerSecurity::CreateServer(const unsigned short* certificatePath,
                                                                               const unsigned short* keyPath)
{
    return Make(nullptr, certificatePath, keyPath);
}

boost::shared_ptr<TransportLayerSecurity> TransportLayerSecurity::CreateClient(const unsigned short* peerName,
                                                                               const unsigned short* certificatePath,
                                                                               const unsigned short* keyPath)
{
    return Make(peerName, certificatePath, keyPath);
}

TransportLayerSecurity::Maker TransportLayerSecurity::SetMaker(Maker maker)
{
    return CurrentMaker().Set(std::move(maker));
}

} // namespace Tallix
