// Decoding the voices and mixing them the way the audio device pulls them.

#include "audio/Mixer.h"
#include "Voices.h"
#include "audio/Mp3Decoder.h"
#include "swf/Mp3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <span>
#include <string>
#include <thread>

namespace {

using audio::kChannels;

std::vector<int16_t> pull(audio::Mixer& mixer, size_t frames)
{
    std::vector<int16_t> out(frames * kChannels, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

class MixerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { voices_ = new std::vector<swf::DefineSound>(movieVoices()); }
    static void TearDownTestSuite() { delete voices_; }
    static const swf::DefineSound& voice(int animal) { return voices_->at(animal); }

    static std::vector<swf::DefineSound>* voices_;
};

std::vector<swf::DefineSound>* MixerTest::voices_ = nullptr;

TEST_F(MixerTest, EachVoiceDecodesToAboutItsLength)
{
    const double seconds[] = { 1.724, 2.900, 1.228, 2.429 }; // cat, lion, dog, cow
    for (int animal = 0; animal < 4; ++animal) {
        SCOPED_TRACE(animal);
        audio::Pcm pcm = audio::decodeMp3Sound(voice(animal));
        EXPECT_NEAR(pcm.seconds(), seconds[animal], 0.1);
        EXPECT_EQ(pcm.samples.size() % kChannels, 0u);
        // Real sound, not a decoded run of zeros.
        EXPECT_GT(*std::max_element(pcm.samples.begin(), pcm.samples.end()), 1000);
    }
}

TEST_F(MixerTest, AVoiceSoundsFromItsFirstSample)
{
    // The voices carry no LAME tag, so the decoder alone finds the encoder's
    // delay and its own: every MP3 frame gives 1152 frames, less the silence
    // dropped from the start.
    constexpr size_t kMaxLeadIn = 1152 + 529;
    for (int animal = 0; animal < 4; ++animal) {
        SCOPED_TRACE(animal);
        const swf::DefineSound& sound = voice(animal);
        audio::Pcm pcm = audio::decodeMp3Sound(sound);
        auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), [](int16_t s) { return s != 0; });
        EXPECT_LT(first - pcm.samples.begin(), 4 * kChannels);
        size_t decoded = swf::walkMp3Frames(std::span(sound.data).subspan(2)).frames.size() * 1152;
        ASSERT_LE(pcm.frames(), decoded);
        size_t dropped = decoded - pcm.frames();
        EXPECT_GT(dropped, 500u); // about 12 ms, the least of these voices' lead-ins
        EXPECT_LE(dropped, kMaxLeadIn);
    }
}

TEST(PcmTest, DropsOnlySilentFramesFromTheStartUpToTheLimit)
{
    struct Case {
        std::vector<int16_t> samples;
        size_t maxFrames;
        size_t dropped;
    };
    const Case cases[] = {
        { { 0, 0, 0, 0, 5, -5, 0, 0 }, 10, 2 }, // silence inside the sound stays
        { { 0, 0, 0, 1, 0, 0 }, 10, 1 }, // one channel sounding is sound
        { { -1, 0, 0, 0 }, 10, 0 },
        { { 0, 0, 0, 0, 0, 0, 9, 9 }, 2, 2 }, // no more than the limit
        { { 0, 0, 0, 0, 9, 9 }, 0, 0 },
        { { 0, 0, 0, 0 }, 10, 2 }, // all silence
        { {}, 10, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.samples) + " limit " + std::to_string(c.maxFrames));
        audio::Pcm pcm { c.samples };
        EXPECT_EQ(pcm.dropLeadingSilence(c.maxFrames), c.dropped);
        EXPECT_EQ(
            pcm.samples, std::vector<int16_t>(c.samples.begin() + c.dropped * kChannels, c.samples.end()));
    }
}

TEST_F(MixerTest, OverlappingPlaysSumClipped)
{
    constexpr size_t kFrames = 30000, kLater = 7001;
    audio::Mixer catAlone, dogAlone, both;
    catAlone.play(voice(0));
    std::vector<int16_t> cat = pull(catAlone, kFrames);
    dogAlone.play(voice(2));
    std::vector<int16_t> dog = pull(dogAlone, kFrames);

    // The dog starts while the cat is sounding, at an odd offset into a device buffer.
    both.play(voice(0));
    std::vector<int16_t> mixed = pull(both, kLater);
    both.play(voice(2));
    std::vector<int16_t> rest = pull(both, kFrames - kLater);
    mixed.insert(mixed.end(), rest.begin(), rest.end());

    bool clipped = false;
    for (size_t i = 0; i < kFrames * kChannels; ++i) {
        int sum = cat[i] + (i >= kLater * kChannels ? dog[i - kLater * kChannels] : 0);
        int expected = std::clamp(sum, -32768, 32767);
        clipped |= expected != sum;
        ASSERT_EQ(mixed[i], expected) << "sample " << i;
    }
    // Doubling the same voice is sure to drive it past 16 bits somewhere.
    audio::Mixer twice;
    twice.play(voice(0));
    twice.play(voice(0));
    std::vector<int16_t> doubled = pull(twice, kFrames);
    for (size_t i = 0; i < doubled.size(); ++i)
        ASSERT_EQ(doubled[i], std::clamp(2 * cat[i], -32768, 32767)) << "sample " << i;
    EXPECT_TRUE(clipped || std::count(doubled.begin(), doubled.end(), 32767) > 0);
}

TEST_F(MixerTest, AVoiceEndsAndFreesItsSlot)
{
    audio::Mixer mixer;
    EXPECT_EQ(mixer.activeVoices(), 0);
    std::vector<int16_t> silence = pull(mixer, 512);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int16_t s) { return s == 0; }));

    mixer.play(voice(2));
    EXPECT_EQ(mixer.activeVoices(), 1);
    size_t length = audio::decodeMp3Sound(voice(2)).frames();
    pull(mixer, length - 1);
    EXPECT_EQ(mixer.activeVoices(), 1);
    std::vector<int16_t> tail = pull(mixer, 1024);
    EXPECT_EQ(mixer.activeVoices(), 0);
    EXPECT_TRUE(std::all_of(tail.begin() + kChannels, tail.end(), [](int16_t s) { return s == 0; }));

    // Plays wait for the next mix; the last three take over the oldest voices.
    for (int i = 0; i < audio::Mixer::kVoices + 3; ++i)
        mixer.play(voice(i % 4));
    EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kVoices + 3);
    pull(mixer, 1);
    EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kVoices);
}

// With every voice busy, a new play takes over the one that has played
// longest. Sixteen voices of one sound start a buffer apart, then a
// seventeenth: had it cut the newest, the oldest would still end first,
// one voice short.
TEST_F(MixerTest, APlayBeyondTheVoicesCutsTheOldest)
{
    constexpr size_t kApart = 1000;
    const size_t length = audio::decodeMp3Sound(voice(1)).frames();
    ASSERT_GT(length, (audio::Mixer::kVoices + 2) * kApart);
    audio::Mixer mixer;
    for (int i = 0; i < audio::Mixer::kVoices; ++i) {
        mixer.play(voice(1));
        pull(mixer, kApart);
    }
    mixer.play(voice(1));
    pull(mixer, 1);
    EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kVoices);

    // Past where the first voice would have ended: the other fifteen and the new one sound.
    pull(mixer, length + kApart / 2 - (audio::Mixer::kVoices * kApart + 1));
    EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kVoices);
    // Past where the second would have: it ends as it would have.
    pull(mixer, kApart);
    EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kVoices - 1);
}

// Plays beyond what may wait for the next mix are dropped and not counted:
// a count that never came back to zero would keep the sound card open for
// voices that will never sound.
TEST_F(MixerTest, PlaysBeyondTheWaitingOnesAreDroppedUncounted)
{
    audio::Mixer mixer;
    for (size_t i = 0; i < audio::Mixer::kPendingPlays + 6; ++i)
        mixer.play(voice(2));
    EXPECT_EQ(mixer.activeVoices(), int(audio::Mixer::kPendingPlays));
    pull(mixer, 1);
    EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kVoices);
    pull(mixer, audio::decodeMp3Sound(voice(2)).frames());
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, APlayFromTheMainThreadStartsWhileAnotherThreadMixes)
{
    // The device's thread pulls buffers the whole time; the voice must come
    // out whole, from the start of one of its buffers, and the stream hold
    // nothing else.
    constexpr size_t kBuffer = 512;
    audio::Mixer mixer;
    std::vector<int16_t> stream;
    std::atomic<bool> done = false;
    std::atomic<int> buffers = 0;
    std::thread device([&] {
        std::array<int16_t, kBuffer * kChannels> buffer;
        while (!done.load()) {
            mixer.mix(buffer.data(), kBuffer);
            stream.insert(stream.end(), buffer.begin(), buffer.end());
            ++buffers;
        }
    });
    while (buffers.load() < 4)
        std::this_thread::yield();
    mixer.play(voice(2));
    while (mixer.activeVoices() != 0)
        std::this_thread::yield();
    done = true;
    device.join();

    std::vector<int16_t> dog = audio::decodeMp3Sound(voice(2)).samples;
    auto start = std::find_if(stream.begin(), stream.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(start, stream.end());
    size_t offset = size_t(start - stream.begin()) / kChannels;
    size_t leading
        = size_t(std::find_if(dog.begin(), dog.end(), [](int16_t s) { return s != 0; }) - dog.begin())
        / kChannels;
    EXPECT_EQ((offset - leading) % kBuffer, 0u);
    ASSERT_GE(stream.end() - start, std::ptrdiff_t(dog.size() - leading * kChannels));
    EXPECT_TRUE(std::equal(dog.begin() + leading * kChannels, dog.end(), start));
    EXPECT_TRUE(std::all_of(
        start + (dog.size() - leading * kChannels), stream.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(MixerTest, ASoundThatDoesNotDecodeIsRefusedAndPlaysAsSilence)
{
    swf::DefineSound notMp3 = voice(0);
    notMp3.format = 3;
    swf::DefineSound noFrames = voice(0);
    noFrames.data = { 0, 0 };
    swf::DefineSound junk = voice(0);
    std::fill(junk.data.begin() + 2, junk.data.end(), 0x55);
    for (const swf::DefineSound* sound : { &notMp3, &noFrames, &junk }) {
        EXPECT_THROW(audio::decodeMp3Sound(*sound), audio::DecodeError);
        audio::Mixer mixer;
        mixer.play(*sound);
        EXPECT_EQ(mixer.activeVoices(), 0);
    }
}

TEST_F(MixerTest, AnInflatedSampleCountCostsNoMemory)
{
    swf::DefineSound claimsHours = voice(0);
    claimsHours.sampleCount = 0xFFFFFFFF;
    audio::Pcm pcm = audio::decodeMp3Sound(claimsHours);
    EXPECT_EQ(pcm.samples, audio::decodeMp3Sound(voice(0)).samples);
    EXPECT_LT(pcm.samples.capacity(), 2 * pcm.samples.size());
}

TEST_F(MixerTest, PreloadedSoundsAreDecodedOnce)
{
    audio::SoundCache cache;
    cache.preload({ &voice(0), &voice(1), &voice(2), &voice(3) });
    const audio::Pcm& lion = cache.get(voice(1));
    EXPECT_EQ(&cache.get(voice(1)), &lion);
    EXPECT_GT(lion.frames(), 0u);
}

} // namespace
