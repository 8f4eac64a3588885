#pragma once

// An HTTP server on 127.0.0.1 at a free port, for the web view's tests:
// pages registered by path, a count of the requests each path received.

#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace harness {

class LoopbackServer {
public:
    // Any address of 127.0.0.0/8 works: all of it is this machine.
    explicit LoopbackServer(std::string address = "127.0.0.1");
    ~LoopbackServer();

    int port() const { return port_; }
    const std::string& address() const { return address_; }
    std::string url(const std::string& path) const
    {
        return "http://" + address_ + ":" + std::to_string(port_) + path;
    }
    // The CURLOPT_CONNECT_TO entry that sends `host`'s port 80 here.
    std::string connectTo(const std::string& host) const
    {
        return host + ":80:" + address_ + ":" + std::to_string(port_);
    }

    // Serves `body` with the given type at `path`.
    void page(const std::string& path, std::string body, std::string type = "text/html; charset=utf-8");
    // Lets the test answer `path` itself.
    void handle(const std::string& path, httplib::Server::Handler handler);

    int hits(const std::string& path) const;

private:
    void dispatch(const httplib::Request& req, httplib::Response& res);

    std::string address_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<httplib::Server::Handler>> handlers_;
    std::map<std::string, int> hits_;
};

} // namespace harness
