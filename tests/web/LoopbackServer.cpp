#include "LoopbackServer.h"

#include <chrono>

namespace webtest {

LoopbackServer::LoopbackServer(std::string address)
    : address_(std::move(address))
{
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
    server_.Get(path,
        [this, path, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
            count(path);
            handler(req, res);
        });
}

void LoopbackServer::count(const std::string& path)
{
    std::lock_guard lock(mutex_);
    ++hits_[path];
}

int LoopbackServer::hits(const std::string& path) const
{
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

} // namespace webtest
