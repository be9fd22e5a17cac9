#include "listening_port.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

ListeningPort::ListeningPort(quint16 wanted)
{
    // Close-on-exec: a program that a test starts meanwhile (scripts/run, and
    // the database server it starts, which outlives it) must not keep the
    // port after the object is gone.
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(wanted);
    // Connections of a server that stopped a moment ago may still linger on the port.
    const int reuse = 1;
    ::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(socket_, 8) != 0)
        return;
    socklen_t length = sizeof address;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
}

ListeningPort::~ListeningPort()
{
    if (socket_ >= 0)
        ::close(socket_);
}

bool port_is_taken(quint16 port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port);
    const bool taken = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return taken;
}
