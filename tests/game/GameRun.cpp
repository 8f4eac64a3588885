/*
 * Builds a harness that drives one run of the game movie from outside, the way a player would.
 * movieUnderTest reads the movie file once and every GameRun shares that Movie. DataDirectory
 * gives each test its own emptied temporary directory for the save record, reads and writes that
 * record through its own LocalStorage, and removes the directory when it is destroyed. GameRun
 * registers the game classes, puts the audio and URL-opener fakes, the directory path and a random
 * seed into a Host, and builds the Player from them. Its helpers send pointer events, advance the
 * clock one frame at a time, and read the main timeline's fields to find the mode, the panel label
 * and the animal sequence.
 */
#include "GameRun.h"

#include "game/GameClasses.h"
#include "runtime/Array.h"
#include "swf/Reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace game::test {

const swf::Movie& movieUnderTest()
{
    // This is a function-local static, so the file is parsed on the first call only, and the Movie
    // lives until the program ends for every Player that uses it.
    static const swf::Movie movie = swf::readMovieFile(QUINDORRA_MOVIE_FILE);
    return movie;
}

DataDirectory::DataDirectory()
{
    // current_test_info is null when no test is running, so the name then carries only the process
    // id.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run at the same time apart, and the suite and test
    // names keep tests within one process apart.
    std::string name = "quindorra-game-" + std::to_string(::getpid());
    if (test)
        name += std::string("-") + test->test_suite_name() + "-" + test->name();
    // Parameterized test names contain '/'. Replacing it keeps the whole name a single path
    // component.
    for (char& c : name)
        if (c == '/')
            c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    // Anything left under the same name is cleared first, so each test starts with no save record.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

DataDirectory::~DataDirectory()
{
    std::error_code ec;
    // This overload takes an error code, so a failed removal is ignored instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(path_, ec);
}

rt::Value DataDirectory::saved(const std::string& field) const
{
    // This opens its own LocalStorage on the same directory, separate from the one the player was
    // given.
    return rt::LocalStorage(path_).open("vormo_Quindorra")->data()->getMember(field);
}

void DataDirectory::save(std::initializer_list<std::pair<const char*, rt::Value>> fields) const
{
    auto record = rt::LocalStorage(path_).open("vormo_Quindorra");
    for (const auto& [name, value] : fields)
        record->data()->setMember(name, value);
    // The record is flushed once, after all the given fields are set.
    record->flush();
}

bool DataDirectory::hasSave() const
{
    // A record opened under the name "vormo_Quindorra" is stored in the file of that name with
    // ".json" added, as saved() and save() open it.
    return std::filesystem::exists(path_ / "vormo_Quindorra.json");
}

uint64_t DataDirectory::saveFileIdentity() const
{
    struct stat st { };
    // Returns 0 when the file does not exist. Otherwise it returns the inode number, which changes
    // when a new file takes the name and stays the same when the file is rewritten in place.
    if (::stat((path_ / "vormo_Quindorra.json").c_str(), &st) != 0)
        return 0;
    return uint64_t(st.st_ino);
}

GameRun::GameRun(const DataDirectory& data, uint64_t seed)
{
    // The classes are registered before the Player is built with this registry.
    Quindorra_fla::registerGameClasses(registry_);
    rt::Host host;
    host.audio = &audio_;
    host.urlOpener = &browser_;
    host.dataDirectory = data.path();
    // Runs with the same seed get the same game draws, which is why tests pick fixed seeds to get
    // a known sequence.
    host.randomSeed = seed;
    player_ = std::make_unique<rt::Player>(movieUnderTest(), registry_, host);
}

GameRun::~GameRun() = default;

Quindorra_fla::MainTimeline& GameRun::main()
{
    // The cast is on a reference, so it throws std::bad_cast if the root is not the main timeline.
    return dynamic_cast<Quindorra_fla::MainTimeline&>(rt::deref(player_->root()));
}

void GameRun::toMenu()
{
    // After the start, two more frames land on the third main frame, which is the menu the tests
    // expect.
    player_->start();
    nextFrame();
    nextFrame();
}

void GameRun::tap(StagePoint p)
{
    // A tap is a press and a release at the same point with no time between them.
    player_->pointerDown(p.x, p.y);
    player_->pointerUp(p.x, p.y);
}

// Moves the clock exactly to the scheduled time of the next frame, so each call runs one frame.
void GameRun::nextFrame()
{
    player_->advanceTo(player_->frameTime(player_->framesRun() + 1));
}

bool GameRun::untilRepeat(double limitMs)
{
    double end = player_->nowMs() + limitMs;
    // The time limit is checked only before each frame, so the wait can overrun it by one frame.
    // The loop returns false with regim still not "Repeat".
    while (!rt::looseEquals(main().regim, "Repeat")) {
        if (player_->nowMs() > end)
            return false;
        nextFrame();
    }
    return true;
}

void GameRun::repeatSequence()
{
    // The sequence is copied once before any tap. A right last tap draws a new sequence, but the
    // loop keeps walking the old copy.
    for (int animal : sequence())
        tapAnimal(animal);
}

std::string GameRun::panelLabel()
{
    const auto& label = rt::deref(main().log).currentFrameLabel();
    // With no label on the current frame this returns "", which tests compare against.
    return label ? *label : "";
}

std::vector<int> GameRun::sequence()
{
    std::vector<int> animals;
    auto& m = main();
    // vspishki can hold more entries than faza (after a loss, the entry of the longer level stays
    // at the end), so only the first faza entries are read.
    for (int k = 0; rt::lessThan(k, m.faza); ++k)
        animals.push_back(int(m.vspishki.index(k).toNumber()));
    return animals;
}

} // namespace game::test
