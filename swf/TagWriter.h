#pragma once

// Shared by the writer's files: each `write` appends one tag, header and
// body, to `out`. Text and font tags are in TextTagWriter.cpp, the rest in
// Writer.cpp.

#include "swf/BitWriter.h"
#include "swf/Movie.h"
#include "swf/TagCode.h"

namespace swf {

void writeTag(BitWriter& out, TagCode code, const BitWriter& body);

// `count` as a UI16, or std::invalid_argument naming `what`.
uint16_t count16(size_t count, const char* what);

void write(BitWriter& out, const DefineFont3& tag);
void write(BitWriter& out, const DefineFontAlignZones& tag);
void write(BitWriter& out, const DefineFontName& tag);
void write(BitWriter& out, const DefineEditText& tag);
void write(BitWriter& out, const CSMTextSettings& tag);

} // namespace swf
