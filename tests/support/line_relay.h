#pragma once

#include "connection_settings.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A stretch of line between the program and the test server: a relay on a
// port of 127.0.0.1 of its own that passes everything through both ways, on
// a thread of its own (the program waits for the server on the window
// thread), until it is told to break the line at a statement.
class LineRelay {
public:
    enum class Break {
        BeforeStatement, // the statement never reaches the server; the line is cut
        AfterReply,      // the server carries it out; its reply is lost and the line cut
        // The server carries it out; its reply is lost and the line goes
        // silent: the program hears nothing more, and the server does not
        // hear the program go, as over a line that broke somewhere between.
        SilentAfter,
    };

    LineRelay();
    ~LineRelay();
    LineRelay(const LineRelay&) = delete;
    LineRelay& operator=(const LineRelay&) = delete;

    // The test server's settings with the relay's port: the program's
    // connections that use them pass the relay.
    ConnectionSettings settings() const;

    // The next statement whose text holds `text` breaks the line, once;
    // the first `pass` such statements still go through.
    void break_at(const QByteArray& text, Break how, int pass = 0);
    // How many lines it has broken.
    int breaks() const { return breaks_; }

    // Runs the action on the relay's thread once the next break has cut the
    // line to the server, before the program hears of it: what the server
    // does meanwhile (another counter's booking, say) comes before the
    // program can ask.
    void after_break(std::function<void()> action);

    // Runs the action on the relay's thread when the next statement whose
    // text holds `text` arrives, before the server receives it; once.
    void before_statement(const QByteArray& text, std::function<void()> action);

    // While refused, a new connection is closed before the server has
    // greeted it, as when the server cannot be reached.
    void refuse_connections(bool refused) { refusing_ = refused; }

private:
    struct Line {
        int client;
        int server;
        enum class State { Passing, LosingReply, Silent } state = State::Passing;
    };

    void run();
    void accept_line();
    // False when the line is to be closed.
    bool pass_client_data(Line& line);
    bool pass_server_data(Line& line);
    static void close_line(const Line& line);
    void close_or_strand(const Line& line);

    ConnectionSettings server_;
    int listener_ = -1;
    quint16 port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> refusing_{false};
    std::atomic<int> breaks_{0};

    std::mutex lock_; // guards the break to come
    QByteArray break_text_;
    Break break_how_ = Break::BeforeStatement;
    int break_pass_ = 0;
    std::function<void()> after_break_;
    QByteArray before_text_;
    std::function<void()> before_statement_;

    // The action after the break, taken once.
    void run_after_break();

    std::vector<Line> lines_;    // the relay's thread alone
    std::vector<int> stranded_;  // server ends of silent lines whose program has gone
    std::thread thread_;
};
