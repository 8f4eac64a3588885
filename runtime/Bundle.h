#pragma once

// The application bundle: a folder holding META-INF/application.xml, whose
// initialWindow/content names the movie, and the movie itself. The content
// path must stay inside the bundle, so a descriptor cannot make the runtime
// open an arbitrary file.

#include <filesystem>
#include <stdexcept>

namespace rt {

// A missing or malformed descriptor, or a content path that leaves the
// bundle; the message names the file and the problem.
class BundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder holds no descriptor at all: most likely not a bundle.
class NoDescriptor : public BundleError {
public:
    using BundleError::BundleError;
};

struct Bundle {
    std::filesystem::path directory;
    std::filesystem::path movie; // inside `directory`, symlinks resolved

    // Reads the descriptor of the bundle in `directory`. Throws BundleError.
    static Bundle open(const std::filesystem::path& directory);
};

} // namespace rt
