/*
 * Accepts the program's connections on a loopback port of its own, opens a matching connection to
 * the test server for each, and copies bytes both ways from one poll loop on the relay's thread.
 * Tests arm a break, an after-break action or a before-statement action from their own thread
 * under lock_; pass_client_data checks each chunk from the program against the armed text, and
 * pass_server_data treats the server's reply by the line's state. A byte on the wake pipe ends the
 * loop, and the destructor then closes every line and stranded server end.
 */
#include "line_relay.h"

#include "listening_port.h"
#include "test_database.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <utility>

namespace {

// Loops because send may take only part of the data; MSG_NOSIGNAL turns a peer that has gone into
// a failed send instead of a SIGPIPE that would end the test process.
bool send_all(int socket, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

} // namespace

LineRelay::LineRelay()
    : server_(test_server_settings())
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    sockaddr_in address = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 16) != 0)
        qFatal("the relay cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (::pipe(wake_) != 0)
        qFatal("the relay cannot make its pipe");
    // Started last, so the listener, port and pipe are ready before run() polls them.
    thread_ = std::thread([this] { run(); });
}

LineRelay::~LineRelay()
{
    // stopping_ is set before the wake byte so the woken loop sees it; the join comes before any
    // close so the thread never polls a closed descriptor.
    stopping_ = true;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wake_[1], &byte, 1);
    thread_.join();
    for (const Line& line : lines_)
        close_line(line);
    for (const int server : stranded_)
        ::close(server);
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

ConnectionSettings LineRelay::settings() const
{
    ConnectionSettings settings = server_;
    settings.port = port_;
    return settings;
}

void LineRelay::break_at(const QByteArray& text, Break how, int pass)
{
    std::lock_guard hold(lock_);
    break_text_ = text;
    break_how_ = how;
    break_pass_ = pass;
}

void LineRelay::after_break(std::function<void()> action)
{
    std::lock_guard hold(lock_);
    after_break_ = std::move(action);
}

void LineRelay::before_statement(const QByteArray& text, std::function<void()> action)
{
    std::lock_guard hold(lock_);
    before_text_ = text;
    before_statement_ = std::move(action);
}

void LineRelay::run_after_break()
{
    std::function<void()> action;
    {
        std::lock_guard hold(lock_);
        action = std::exchange(after_break_, {});
    }
    if (action)
        action();
}

void LineRelay::run()
{
    while (!stopping_) {
        // Rebuilt each turn: index 0 is the wake pipe, 1 the listener, then line i's client at 2 +
        // 2i and server at 3 + 2i, so the second line's server is at index 5.
        std::vector<pollfd> watched{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Line& line : lines_) {
            watched.push_back({line.client, POLLIN, 0});
            watched.push_back({line.server, POLLIN, 0});
        }
        // A failed poll, such as an interrupted one, is simply retried.
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        if (watched[0].revents != 0)
            continue; // woken to stop
        // The lines that were polled; those closed now are left out, a line
        // accepted now is polled from the next turn on.
        const std::size_t polled = lines_.size();
        std::vector<Line> kept;
        for (std::size_t i = 0; i < polled; ++i) {
            Line& line = lines_[i];
            const short client_events = watched[2 + 2 * i].revents;
            const short server_events = watched[3 + 2 * i].revents;
            // If the client side fails, the server side is not read this turn; the whole line is
            // closed.
            const bool open = (client_events == 0 || pass_client_data(line))
                           && (server_events == 0 || pass_server_data(line));
            if (open)
                kept.push_back(line);
            else
                close_or_strand(line);
        }
        lines_ = std::move(kept);
        if (watched[1].revents & POLLIN)
            accept_line();
    }
}

void LineRelay::accept_line()
{
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0)
        return;
    // Closed before any server connection is made, so the program never gets a greeting.
    if (refusing_) {
        ::close(client);
        return;
    }
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(server_.port);
    if (::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(server);
        ::close(client);
        return;
    }
    lines_.push_back({client, server});
}

bool LineRelay::pass_client_data(Line& line)
{
    char buffer[65536];
    const ssize_t size = ::recv(line.client, buffer, sizeof buffer, 0);
    if (size <= 0)
        return false;
    std::optional<Break> breaking;
    std::function<void()> before;
    {
        std::lock_guard hold(lock_);
        const QByteArrayView data(buffer, size);
        // Text is matched only within one chunk read from the program.
        if (!before_text_.isEmpty() && data.contains(before_text_)) {
            before = std::exchange(before_statement_, {});
            before_text_.clear();
        }
        if (!break_text_.isEmpty() && data.contains(break_text_)) {
            // With pass 2, the first two matching chunks go through and the third breaks.
            if (break_pass_ > 0) {
                --break_pass_;
            } else {
                breaking = break_how_;
                break_text_.clear();
            }
        }
    }
    // Actions run outside the lock, so they may arm the relay again without deadlocking.
    if (before)
        before();
    if (breaking) {
        ++breaks_;
        // The chunk is not forwarded; returning false closes both ends.
        if (*breaking == Break::BeforeStatement) {
            ::shutdown(line.server, SHUT_RDWR);
            run_after_break();
            return false;
        }
        // The chunk is still forwarded, so the server carries out the statement.
        line.state = *breaking == Break::AfterReply ? Line::State::LosingReply : Line::State::Silent;
    }
    return send_all(line.server, buffer, size);
}

bool LineRelay::pass_server_data(Line& line)
{
    char buffer[65536];
    const ssize_t size = ::recv(line.server, buffer, sizeof buffer, 0);
    if (size <= 0)
        return false;
    switch (line.state) {
    case Line::State::Passing:
        return send_all(line.client, buffer, size);
    // The reply is dropped, the server end shut down and the action run before the line is closed,
    // so the program learns of the break last.
    case Line::State::LosingReply:
        ::shutdown(line.server, SHUT_RDWR);
        run_after_break();
        return false;
    // The reply is read and discarded; the line stays open.
    case Line::State::Silent:
        return true;
    }
    return false;
}

void LineRelay::close_or_strand(const Line& line)
{
    // A silent line keeps its server socket open in stranded_ until the destructor, so the server
    // does not see the program go.
    if (line.state != Line::State::Silent) {
        close_line(line);
        return;
    }
    ::close(line.client);
    stranded_.push_back(line.server);
}

void LineRelay::close_line(const Line& line)
{
    ::close(line.client);
    ::close(line.server);
}
