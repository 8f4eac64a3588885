#pragma once

// The compiler's sources as the shipped tool takes them: voices and pictures
// from the assets directory, fonts cut from the system's faces, lettering
// drawn by hand in code.

#include "tools/moviec/CompilerSources.h"

#include <filesystem>

namespace moviec {

class AssetSources : public CompilerSources {
public:
    explicit AssetSources(std::filesystem::path assetsDir)
        : assetsDir_(std::move(assetsDir))
    {
    }

    swf::DefineSound voice(uint16_t id, const std::string& file) const override;
    swf::DefineBitsLossless picture(uint16_t id) const override;
    EmbeddedFont font(
        uint16_t id, const std::string& face, const std::vector<std::string>& shownTexts) const override;
    Lettering lettering(const std::string& name, uint32_t fillIndex) const override;

private:
    std::filesystem::path assetsDir_;
};

} // namespace moviec
