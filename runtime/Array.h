#pragma once

// The platform's Array: reads past the end give undefined, writes at or past
// the end extend it (holes read as undefined). Indices are converted to
// numbers; a non-integral or negative index reads undefined and writes nothing.

#include "runtime/Object.h"

#include <vector>

namespace rt {

class Array : public Object {
public:
    std::string className() const override { return "Array"; }
    std::string toString() const override;

    Value get(const Value& index) const;
    void set(const Value& index, Value value);
    size_t length() const { return elements_.size(); }

private:
    std::vector<Value> elements_;
};

} // namespace rt
