/*
 * Compares cairo image surfaces channel by channel for the render tests. compare counts pixels
 * over a tolerance, halve averages 2x2 blocks, and matchesGolden checks a render against a
 * reference PNG, letting a pixel match any reference pixel in its 3x3 neighbourhood. Pixels wraps
 * a surface's buffer so each routine reads and writes 32-bit pixels directly, and written surfaces
 * are marked dirty afterwards.
 */
#include "Golden.h"

#include <cstdlib>
#include <filesystem>

namespace render::testing {

namespace {

// Most any channel may differ, out of 255, for a pixel to match a reference pixel.
constexpr int kChannelTolerance = 12;

int channel(uint32_t p, int shift)
{
    return int((p >> shift) & 0xFF);
}

// The largest of the four 8-bit channel differences; for example, 0x10203040 against 0x10203050
// gives 16.
int largestDifference(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : { 0, 8, 16, 24 })
        d = std::max(d, std::abs(channel(a, shift) - channel(b, shift)));
    return d;
}

struct Pixels {
    explicit Pixels(cairo_surface_t* s)
        : width(cairo_image_surface_get_width(s))
        , height(cairo_image_surface_get_height(s))
        , stride(cairo_image_surface_get_stride(s))
        , data(cairo_image_surface_get_data(s))
    {
        // Flushing makes pending cairo drawing land in the buffer before it is read.
        cairo_surface_flush(s);
    }
    uint32_t& at(int x, int y) const
    {
        // Four bytes a pixel, rows stride bytes apart, with no bounds check.
        return *reinterpret_cast<uint32_t*>(data + size_t(y) * stride + size_t(x) * 4);
    }
    int width, height, stride;
    unsigned char* data;
};

} // namespace

Difference compare(cairo_surface_t* a, cairo_surface_t* b, int tolerance)
{
    // Only a's size bounds the loops, so b must be at least as large.
    Pixels pa(a), pb(b);
    Difference d;
    for (int y = 0; y < pa.height; ++y)
        for (int x = 0; x < pa.width; ++x) {
            int diff = largestDifference(pa.at(x, y), pb.at(x, y));
            d.largest = std::max(d.largest, diff);
            d.pixelsOver += diff > tolerance;
        }
    return d;
}

Image halve(cairo_surface_t* image)
{
    Pixels in(image);
    Image out = makeImage(in.width / 2, in.height / 2);
    Pixels po(out.get());
    for (int y = 0; y < po.height; ++y)
        for (int x = 0; x < po.width; ++x) {
            uint32_t p = 0;
            for (int shift : { 0, 8, 16, 24 }) {
                int sum = channel(in.at(2 * x, 2 * y), shift) + channel(in.at(2 * x + 1, 2 * y), shift)
                    + channel(in.at(2 * x, 2 * y + 1), shift) + channel(in.at(2 * x + 1, 2 * y + 1), shift);
                // Adding 2 rounds the mean to the nearest value: sums of 5 and 6 give 1 and 2. Odd
                // widths and heights drop their last column or row.
                p |= uint32_t((sum + 2) / 4) << shift;
            }
            po.at(x, y) = p;
        }
    // Direct writes bypass cairo, so it must be told the data changed.
    cairo_surface_mark_dirty(out.get());
    return out;
}

::testing::AssertionResult matchesGolden(cairo_surface_t* actual, const std::string& name)
{
    const std::filesystem::path golden = std::filesystem::path(QUINDORRA_TEST_DATA) / (name + ".png");
    const char* update = std::getenv("QUINDORRA_UPDATE_GOLDEN");
    // Only the exact value 1 rewrites the reference; any other value compares as usual.
    if (update && std::string(update) == "1") {
        if (!writePng(actual, golden))
            return ::testing::AssertionFailure() << "cannot write " << golden;
        return ::testing::AssertionSuccess();
    }
    Image expected = readPng(golden);
    if (!expected)
        return ::testing::AssertionFailure()
            << "no reference image " << golden << " (QUINDORRA_UPDATE_GOLDEN=1 makes it)";
    Pixels pa(actual), pe(expected.get());
    if (pa.width != pe.width || pa.height != pe.height)
        return ::testing::AssertionFailure() << name << ": size " << pa.width << "x" << pa.height
                                             << ", reference " << pe.width << "x" << pe.height;

    Image diff = makeImage(pa.width, pa.height);
    Pixels pd(diff.get());
    int bad = 0;
    for (int y = 0; y < pa.height; ++y)
        for (int x = 0; x < pa.width; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    int gx = x + dx, gy = y + dy;
                    near = gx >= 0 && gy >= 0 && gx < pe.width && gy < pe.height
                        && largestDifference(pa.at(x, y), pe.at(gx, gy)) <= kChannelTolerance;
                }
            // Matching pixels are shown opaque at a quarter brightness, the mask dropping bits
            // shifted in from the next channel, so 0xFF80C040 becomes 0xFF203010. Misses are
            // opaque magenta.
            pd.at(x, y) = near ? 0xFF000000 | ((pa.at(x, y) >> 2) & 0x3F3F3F) : 0xFFFF00FF;
            bad += !near;
        }
    // Failure files are written only on a mismatch.
    if (bad == 0)
        return ::testing::AssertionSuccess();
    cairo_surface_mark_dirty(diff.get());
    const std::filesystem::path out
        = std::filesystem::path(QUINDORRA_BINARY_DIR) / "tests" / "render" / "failures";
    std::filesystem::create_directories(out);
    writePng(actual, out / (name + ".actual.png"));
    writePng(diff.get(), out / (name + ".diff.png"));
    return ::testing::AssertionFailure()
        << name << ": " << bad << " pixels differ from the reference; see " << (out / (name + ".actual.png"))
        << " and the diff (magenta) beside it";
}

} // namespace render::testing
