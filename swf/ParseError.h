#pragma once

#include <stdexcept>

namespace swf {

// A movie that cannot be read. The message names the tag, the problem and the
// byte offset in the file: "DefineShape 35: fill style index 7 out of range at byte 1234".
class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace swf
