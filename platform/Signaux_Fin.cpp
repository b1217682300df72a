/*
 * Turns SIGTERM and SIGHUP into one byte each on a process-wide socket pair, which a socket
 * notifier drains in the event loop and hands to the callback. Only an object made while no pair
 * exists installs the handlers, and its destructor restores the old ones and closes the pair.
 */
#include "platform/Signaux_Fin.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantrel {

namespace {

constexpr std::array<int, 2> Signaux = {SIGTERM, SIGHUP};
// Written from the handler, read by the event loop: the only things a handler may touch.
int tube[2] = {-1, -1};
struct sigaction anciennes[Signaux.size()];

// errno is saved and restored because write may change it under the interrupted code; when the
// socket is full, the byte is dropped.
void gestionnaire(int s) {
    const int e = errno;
    const unsigned char octet = static_cast<unsigned char>(s);
    [[maybe_unused]] const ssize_t n = ::write(tube[1], &octet, 1);
    errno = e;
}

} // namespace

Signaux_Fin::Signaux_Fin(std::function<void(int)> recu) : recu_(std::move(recu)) {
    // A second object made while the pair exists gets no notifier and installs nothing.
    if (tube[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, tube) != 0)
        return;
    for (int fd : tube)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    notificateur_ = std::make_unique<QSocketNotifier>(tube[0], QSocketNotifier::Read);
    QObject::connect(notificateur_.get(), &QSocketNotifier::activated, [this] {
        unsigned char octet = 0;
        while (::read(tube[0], &octet, 1) == 1)
            if (recu_)
                recu_(octet);
    });
    struct sigaction action {};
    action.sa_handler = gestionnaire;
    // SA_RESETHAND restores the default action after one delivery, so a second signal of the same
    // kind ends the process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < Signaux.size(); ++i)
        sigaction(Signaux[i], &action, &anciennes[i]);
}

Signaux_Fin::~Signaux_Fin() {
    if (!notificateur_)
        return;
    for (size_t i = 0; i < Signaux.size(); ++i)
        sigaction(Signaux[i], &anciennes[i], nullptr);
    notificateur_.reset();
    for (int& fd : tube) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace vantrel
