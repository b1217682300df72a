#pragma once
#include <vector>

namespace vantrel::test {

// A port of 127.0.0.1 that never completes a connection (its backlog is full): a connection
// attempt hangs until the client's connect time-out, like an unreachable proxy.
class Port_Sourd {
public:
    Port_Sourd();
    ~Port_Sourd();
    Port_Sourd(const Port_Sourd&) = delete;
    Port_Sourd& operator=(const Port_Sourd&) = delete;
    int port() const { return port_; }

private:
    int port_ = 0;
    std::vector<int> sockets_;
};

} // namespace vantrel::test
