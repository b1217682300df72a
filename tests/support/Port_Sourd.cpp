/*
 * Opens a loopback port that accepts no connection. A listener with a zero backlog has its queue
 * filled by four non-blocking connects that are never accepted, so further connection attempts
 * stall. All sockets, the listener first, are kept in sockets_ and closed together by the
 * destructor.
 */
#include "Port_Sourd.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vantrel::test {

Port_Sourd::Port_Sourd() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockets_.push_back(s);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) != 0 || ::listen(s, 0) != 0)
        throw std::runtime_error("stand-in: cannot open a deaf port");
    port_ = ntohs(a.sin_port);
    // Connections that are never accepted fill the queue; later SYNs are dropped.
    for (int i = 0; i < 4; ++i) {
        const int c = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(c, F_SETFL, O_NONBLOCK);
        ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
        sockets_.push_back(c);
    }
    // Gives the queued handshakes time to land before a test starts connecting to the port.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

Port_Sourd::~Port_Sourd() {
    for (const int s : sockets_)
        ::close(s);
}

} // namespace vantrel::test
