#pragma once

// Opens addresses in the system browser through a program of the system
// (xdg-open unless told otherwise), started directly with the address as its
// one argument: no shell ever sees the address. Returns at once; the program
// runs on its own.

#include "runtime/host/UrlOpener.h"

#include <sys/types.h>

namespace platform {

inline constexpr const char* kXdgOpen = "xdg-open";

class SystemUrlOpener final : public rt::host::UrlOpener {
public:
    explicit SystemUrlOpener(std::string program = kXdgOpen);
    // Reaps the programs that have finished; never waits for the others.
    ~SystemUrlOpener() override;

    // Only browser addresses (see runtime/host/BrowserAddress.h) are passed on; a program
    // that cannot be started is reported on stderr.
    void open(const std::string& url) override;

private:
    void reapFinished();

    std::string program_;
    std::vector<pid_t> running_;
};

} // namespace platform
