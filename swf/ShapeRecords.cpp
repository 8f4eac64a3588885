/*
 * Stores shape records compactly as one flat vector of 32-bit words. Each record's head word names
 * its kind and, for a style change, which members follow; new style arrays go in a side vector,
 * and the head is followed by their index. push_back appends members in a fixed order and the
 * Iterator decodes them in the same order, stepping from head to head with wordsOf, so the two
 * must change together. Signed deltas are stored as their uint32_t conversions and converted back
 * on reading, which round-trips each int32_t.
 */
#include "swf/Movie.h"

#include <bit>

namespace swf {

namespace {

// The first word of a record: its kind in the low two bits, then, for a
// style change, which of its members follow.
enum : uint32_t {
    kStyleChange = 0,
    kStraightEdge = 1,
    kCurvedEdge = 2,
    kKindMask = 3,
    kMoveTo = 1 << 2, // two words
    kFill0 = 1 << 3,
    kFill1 = 1 << 4,
    kLine = 1 << 5,
    kNewStyles = 1 << 6, // the index into the style arrays
};

// The number of words in the record whose head is `head`. Example: kMoveTo | kFill1 gives 1 head
// word, plus 2 for the set flags, plus 1 for the second move coordinate, for 4 words.
size_t wordsOf(uint32_t head)
{
    switch (head & kKindMask) {
    case kStraightEdge:
        return 3;
    case kCurvedEdge:
        return 5;
    default:
        return 1 + std::popcount(head & ~kKindMask) + ((head & kMoveTo) ? 1 : 0);
    }
}

} // namespace

ShapeRecords::ShapeRecords(std::initializer_list<ShapeRecord> records)
{
    for (const ShapeRecord& record : records)
        push_back(record);
}

ShapeRecords::ShapeRecords(const std::vector<ShapeRecord>& records)
{
    for (const ShapeRecord& record : records)
        push_back(record);
}

void ShapeRecords::push_back(const ShapeRecord& record)
{
    // count_ counts records, not words.
    ++count_;
    if (const auto* edge = std::get_if<StraightEdge>(&record)) {
        words_.insert(words_.end(), { kStraightEdge, uint32_t(edge->dx), uint32_t(edge->dy) });
        return;
    }
    if (const auto* curve = std::get_if<CurvedEdge>(&record)) {
        words_.insert(words_.end(),
            { kCurvedEdge, uint32_t(curve->controlDx), uint32_t(curve->controlDy), uint32_t(curve->anchorDx),
                uint32_t(curve->anchorDy) });
        return;
    }
    const auto& change = std::get<StyleChange>(record);
    // An index rather than a reference, because the later inserts may reallocate words_.
    size_t head = words_.size();
    words_.push_back(kStyleChange);
    if (change.moveTo) {
        words_[head] |= kMoveTo;
        words_.insert(words_.end(), { uint32_t(change.moveTo->first), uint32_t(change.moveTo->second) });
    }
    auto member = [&](const std::optional<uint32_t>& value, uint32_t flag) {
        if (value) {
            words_[head] |= flag;
            words_.push_back(*value);
        }
    };
    member(change.fill0, kFill0);
    member(change.fill1, kFill1);
    member(change.line, kLine);
    // The arrays themselves are copied into styles_; the words keep only their position there.
    if (change.newStyles) {
        words_[head] |= kNewStyles;
        words_.push_back(uint32_t(styles_.size()));
        styles_.push_back(*change.newStyles);
    }
}

void ShapeRecords::shrink_to_fit()
{
    words_.shrink_to_fit();
    styles_.shrink_to_fit();
}

ShapeRecord ShapeRecords::Iterator::operator*() const
{
    const uint32_t* w = records_->words_.data() + word_;
    switch (w[0] & kKindMask) {
    case kStraightEdge:
        return StraightEdge { int32_t(w[1]), int32_t(w[2]) };
    case kCurvedEdge:
        return CurvedEdge { int32_t(w[1]), int32_t(w[2]), int32_t(w[3]), int32_t(w[4]) };
    default:
        break;
    }
    StyleChange change;
    // Members are read in push_back's order: move, fill0, fill1, line, then the new-styles index.
    const uint32_t head = *w++;
    if (head & kMoveTo) {
        change.moveTo = { int32_t(w[0]), int32_t(w[1]) };
        w += 2;
    }
    if (head & kFill0)
        change.fill0 = *w++;
    if (head & kFill1)
        change.fill1 = *w++;
    if (head & kLine)
        change.line = *w++;
    // Each dereference copies the stored Styles into the returned StyleChange.
    if (head & kNewStyles)
        change.newStyles = records_->styles_[*w];
    return change;
}

ShapeRecords::Iterator& ShapeRecords::Iterator::operator++()
{
    // Advancing needs only the head word, because wordsOf derives the record's length from it.
    word_ += wordsOf(records_->words_[word_]);
    return *this;
}

ShapeRecords::Iterator ShapeRecords::Iterator::operator++(int)
{
    Iterator before = *this;
    ++*this;
    return before;
}

} // namespace swf
