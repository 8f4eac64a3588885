#include "runtime/Array.h"

#include <cmath>

namespace rt {

namespace {

// Arrays grow one element at a time in play; this only stops a stray huge
// index from allocating gigabytes.
constexpr double kMaxIndex = 1 << 24;

bool toIndex(const Value& index, size_t& out)
{
    double d = index.toNumber();
    if (!(d >= 0) || std::trunc(d) != d || d >= kMaxIndex)
        return false;
    out = static_cast<size_t>(d);
    return true;
}

} // namespace

std::string Array::toString() const
{
    std::string s;
    for (size_t i = 0; i < elements_.size(); ++i) {
        if (i)
            s += ',';
        if (!elements_[i].isUndefined() && !elements_[i].isNull())
            s += elements_[i].toString();
    }
    return s;
}

Value Array::get(const Value& index) const
{
    size_t i;
    if (!toIndex(index, i) || i >= elements_.size())
        return Value();
    return elements_[i];
}

void Array::set(const Value& index, Value value)
{
    size_t i;
    if (!toIndex(index, i))
        return;
    if (i >= elements_.size())
        elements_.resize(i + 1);
    elements_[i] = std::move(value);
}

} // namespace rt
