#pragma once

// Hands an address to the system, which opens it in the browser.

#include <string>
#include <vector>

namespace rt::host {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

} // namespace rt::host
