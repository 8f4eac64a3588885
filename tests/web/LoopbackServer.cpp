#include "LoopbackServer.h"

#include <chrono>

namespace harness {

LoopbackServer::LoopbackServer(std::string address)
    : address_(std::move(address))
{
    // One handler, fixed before the server's thread starts: tests add pages
    // while it runs, so the table they go into is this class's, under its lock.
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res); });
    port_ = server_.bind_to_any_port(address_);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer()
{
    server_.stop();
    thread_.join();
}

void LoopbackServer::page(const std::string& path, std::string body, std::string type)
{
    handle(path,
        [body = std::move(body), type = std::move(type)](
            const httplib::Request&, httplib::Response& res) { res.set_content(body, type.c_str()); });
}

void LoopbackServer::handle(const std::string& path, httplib::Server::Handler handler)
{
    std::lock_guard lock(mutex_);
    handlers_[path] = std::make_shared<httplib::Server::Handler>(std::move(handler));
}

void LoopbackServer::dispatch(const httplib::Request& req, httplib::Response& res)
{
    std::shared_ptr<httplib::Server::Handler> handler;
    {
        std::lock_guard lock(mutex_);
        auto it = handlers_.find(req.path);
        if (it == handlers_.end()) {
            res.status = 404;
            return;
        }
        ++hits_[req.path];
        handler = it->second;
    }
    // Outside the lock: a handler may hold its answer back for a while.
    (*handler)(req, res);
}

int LoopbackServer::hits(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

} // namespace harness
