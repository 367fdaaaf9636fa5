#pragma once

// How the simulated device reaches the network, beyond what the machine
// offers: named hosts that lead to another address (as a local name server
// would answer), and certificates it trusts besides the system's own.
// Certificates are always checked; this only adds to what is trusted.

#include <string>
#include <vector>

namespace platform {

class DeviceNetwork {
public:
    static DeviceNetwork& shared();

    // Connections to host:port go to toHost:toPort; the name stays what the certificate must match.
    void route(const std::string& host, int port, const std::string& toHost, int toPort);
    // One certificate in PEM form, trusted from now on.
    void trust(const std::string& pem);
    // Forgets every route and added certificate.
    void reset();

    // libcurl's CURLOPT_CONNECT_TO entries: "host:port:toHost:toPort".
    std::vector<std::string> connectTo() const;
    // The added certificates, one PEM text; empty when there are none.
    std::string trustedCertificates() const;

private:
    DeviceNetwork() = default;
    struct State;
    State& state() const;
};

}  // namespace platform
