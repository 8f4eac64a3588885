/*
 * Confines the calling thread with Linux Landlock, as far as the kernel's version allows. The
 * ruleset handles every file access that version knows, plus TCP bind and connect from version 4,
 * and abstract Unix socket and signal scoping from version 6. Read rules for paths and connect
 * rules for ports are then added, and the ruleset is enforced. The returned layers record what
 * took effect. A version below 1 returns layers with nothing set, and any failing step returns
 * none. Descriptor closes the ruleset and path descriptors on every return.
 */
#include "banner/Landlock.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace banner {

namespace {

// The system's header stops at version 2; the later parts of the kernel's
// stable interface are written out here.
constexpr uint64_t kTruncate = 1ULL << 14; // version 3
constexpr uint64_t kIoctlDevice = 1ULL << 15; // version 5
constexpr uint64_t kBindTcp = 1ULL << 0, kConnectTcp = 1ULL << 1; // version 4
constexpr uint64_t kScopeAbstractUnixSocket = 1ULL << 0, kScopeSignal = 1ULL << 1; // version 6
constexpr int kRuleNetPort = 2;

// Laid out as the kernel's ruleset attributes, field for field; older kernels read only a leading
// part of it.
struct RulesetAttributes {
    uint64_t handledAccessFs;
    uint64_t handledAccessNet;
    uint64_t scoped;
};

struct NetPortAttributes {
    uint64_t allowedAccess;
    uint64_t port;
};

// Version 3 adds truncation (bit 14), so it covers bits 0 to 14. Version 4 adds no file access,
// and version 5 adds bit 15.
uint64_t fileAccessesOf(int version)
{
    uint64_t all = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1; // version 1: bits 0 to 12
    if (version >= 2)
        all |= LANDLOCK_ACCESS_FS_REFER;
    if (version >= 3)
        all |= kTruncate;
    if (version >= 5)
        all |= kIoctlDevice;
    return all;
}

// Owns one descriptor and closes it when it leaves scope. Negative values from a failed open or
// syscall are never closed, and copying is deleted so no descriptor is closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool allowReading(int ruleset, const std::string& path)
{
    // O_PATH only names the file or directory the rule applies beneath; it does not open it for
    // reading.
    Descriptor beneath(::open(path.c_str(), O_PATH | O_CLOEXEC));
    if (beneath.get() < 0)
        return errno == ENOENT || errno == ENOTDIR; // not on this system: nothing to allow
    struct stat status;
    if (::fstat(beneath.get(), &status) != 0)
        return false;
    landlock_path_beneath_attr rule {};
    rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
    // Directory reading is added only for directories, because the kernel refuses a directory-only
    // right in a rule for a plain file.
    if (S_ISDIR(status.st_mode))
        rule.allowed_access |= LANDLOCK_ACCESS_FS_READ_DIR;
    rule.parent_fd = beneath.get();
    return ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
}

bool allowConnecting(int ruleset, uint16_t port)
{
    NetPortAttributes rule { kConnectTcp, port };
    return ::syscall(SYS_landlock_add_rule, ruleset, kRuleNetPort, &rule, 0) == 0;
}

} // namespace

int landlockVersion()
{
    long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version > 0 ? static_cast<int>(version) : 0;
}

std::optional<ConfinementLayers> restrictWithLandlock(const ConfinementRules& rules, int version)
{
    ConfinementLayers layers;
    layers.landlockVersion = version;
    if (version < 1)
        return layers;
    // Every access the version knows is handled, so whatever no rule allows
    // is refused: writing, making, removing, executing, truncating, binding.
    RulesetAttributes attributes {};
    attributes.handledAccessFs = fileAccessesOf(version);
    if (version >= 4)
        attributes.handledAccessNet = kBindTcp | kConnectTcp;
    if (version >= 6)
        attributes.scoped = kScopeAbstractUnixSocket | kScopeSignal;
    // Older kernels take the attributes only as long as they know them.
    size_t size = version >= 6 ? sizeof attributes : version >= 4 ? 2 * sizeof(uint64_t) : sizeof(uint64_t);
    Descriptor ruleset(static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0)));
    if (ruleset.get() < 0)
        return std::nullopt;
    for (const std::string& path : rules.readable)
        if (!allowReading(ruleset.get(), path))
            return std::nullopt;
    // Port rules exist only when the ruleset handles network access; below version 4, TCP is left
    // unrestricted.
    if (version >= 4)
        for (uint16_t port : rules.tcpPorts)
            if (!allowConnecting(ruleset.get(), port))
                return std::nullopt;
    // Once this succeeds, the restriction stays for this thread and what it starts later, even
    // after the ruleset descriptor is closed.
    if (::syscall(SYS_landlock_restrict_self, ruleset.get(), 0) != 0)
        return std::nullopt;
    layers.files = true;
    layers.tcpPorts = version >= 4;
    layers.scoping = version >= 6;
    return layers;
}

} // namespace banner
