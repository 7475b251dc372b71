#include "security.h"

#include <mutex>

namespace Tallix {

namespace {

std::mutex& MakerLock()
{
    static std::mutex lock;
    return lock;
}

TransportLayerSecurity::Maker& CurrentMaker()
{
    static TransportLayerSecurity::Maker maker;
    return maker;
}

boost::shared_ptr<TransportLayerSecurity> Make(const unsigned short* peerName, const unsigned short* certificatePath,
                                               const unsigned short* keyPath)
{
    TransportLayerSecurity::Maker maker;
    {
        std::lock_guard<std::mutex> guard(MakerLock());
        maker = CurrentMaker();
    }
    // No engine is built in yet: secure connections go on as plain ones.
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
    std::lock_guard<std::mutex> guard(MakerLock());
    Maker previous = CurrentMaker();
    CurrentMaker() = std::move(maker);
    return previous;
}

} // namespace Tallix
