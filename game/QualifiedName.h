#pragma once

// A class's qualified name as a template argument, so that classes alike
// but for the name the movie binds them by can share one template.

#include <algorithm>
#include <cstddef>
#include <string>

namespace Quindorra_fla {

template <std::size_t N> struct QualifiedName {
    constexpr QualifiedName(const char (&name)[N]) { std::copy_n(name, N, text); }
    std::string str() const { return text; }

    char text[N];
};

} // namespace Quindorra_fla
