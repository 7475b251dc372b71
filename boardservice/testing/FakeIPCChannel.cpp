#include "FakeIPCChannel.h"

#include <thread>

FakeIPCChannel::FakeIPCChannel()
{
    CIPCServer::SetEndpointStarter([this](HWND handle, IIPCEventInterface* target) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_endpoints.push_back(Endpoint{handle, target});
        return [this, target] {
            std::lock_guard<std::mutex> closing(m_lock);
            for (auto it = m_endpoints.begin(); it != m_endpoints.end();)
                it = it->target == target ? m_endpoints.erase(it) : it + 1;
        };
    });
}

FakeIPCChannel::~FakeIPCChannel()
{
    CIPCServer::SetEndpointStarter(CIPCServer::EndpointStarter());
}

IIPCEventInterface* FakeIPCChannel::endpoint(HWND handle) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_endpoints.rbegin(); it != m_endpoints.rend(); ++it)
        if (it->handle == handle)
            return it->target;
    return nullptr;
}

bool FakeIPCChannel::deliver(HWND handle, unsigned int message, std::vector<int> values)
{
    IIPCEventInterface* target = endpoint(handle);
    if (!target)
        return false;
    std::thread sender([target, message, &values] {
        if (values.empty())
            target->OnIPCMessageReceived(message);
        else
            target->OnIPCMessageReceived(message, values.data(), static_cast<int>(values.size()));
    });
    sender.join();
    return true;
}
