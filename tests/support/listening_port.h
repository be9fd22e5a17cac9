#pragma once

#include <QtGlobal>

#include <netinet/in.h>

// A port of 127.0.0.1 that takes connections and never answers them, for as
// long as the object lives: any free port, or the one asked for. `port` is 0
// when that one could not be had.
class ListeningPort {
public:
    explicit ListeningPort(quint16 wanted = 0);
    ~ListeningPort();
    ListeningPort(const ListeningPort&) = delete;
    ListeningPort& operator=(const ListeningPort&) = delete;

    quint16 port = 0;

private:
    int socket_ = -1;
};

// True when something listens on 127.0.0.1:port.
bool port_is_taken(quint16 port);

// The address 127.0.0.1:port.
sockaddr_in loopback(quint16 port);
