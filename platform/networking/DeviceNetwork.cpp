/*
 * Keeps the simulated device's host routes and extra trusted certificates in one process-wide
 * state guarded by a single mutex. The setters change that state, and the readers return copies
 * taken under the same lock.
 */
#include "DeviceNetwork.h"

#include <mutex>

namespace platform {

struct DeviceNetwork::State {
    std::mutex lock;
    std::vector<std::string> connectTo;
    std::string certificates;
};

DeviceNetwork& DeviceNetwork::shared() {
    static DeviceNetwork network;
    return network;
}

// Never destroyed: transfers on other threads may still read it while the process exits.
DeviceNetwork::State& DeviceNetwork::state() const {
    static auto* s = new State;
    return *s;
}

void DeviceNetwork::route(const std::string& host, int port, const std::string& toHost, int toPort) {
    // The trailing colon makes the prefix exact: routing a:443 replaces an earlier a:443 entry but
    // not an a:4430 one. Example: route("a", 443, "b", 8443) stores "a:443:b:8443".
    std::string prefix = host + ":" + std::to_string(port) + ":";
    std::lock_guard guard(state().lock);
    std::erase_if(state().connectTo, [&](const std::string& entry) { return entry.starts_with(prefix); });
    state().connectTo.push_back(prefix + toHost + ":" + std::to_string(toPort));
}

void DeviceNetwork::trust(const std::string& pem) {
    std::lock_guard guard(state().lock);
    state().certificates += pem;
    // Ending each certificate on a newline makes the next one start on its own line; an empty text
    // adds nothing.
    if (!pem.empty() && pem.back() != '\n') state().certificates += '\n';
}

void DeviceNetwork::reset() {
    std::lock_guard guard(state().lock);
    state().connectTo.clear();
    state().certificates.clear();
}

std::vector<std::string> DeviceNetwork::connectTo() const {
    std::lock_guard guard(state().lock);
    return state().connectTo;
}

std::string DeviceNetwork::trustedCertificates() const {
    std::lock_guard guard(state().lock);
    return state().certificates;
}

}  // namespace platform
