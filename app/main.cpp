// The quindorra program: finds its bundle, loads the movie and the game's
// classes, and plays the game in a window until it is closed.

#include "CommandLine.h"

#include "diagnostics/Diagnostics.h"
#include "audio/Mixer.h"
#include "game/GameClasses.h"
#include "platform/posix/SystemUrlOpener.h"
#include "platform/sdl/AudioOutput.h"
#include "platform/sdl/LaunchTrace.h"
#include "platform/sdl/LibraryMessages.h"
#include "platform/sdl/RunLoop.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/Window.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "runtime/Bundle.h"
#include "runtime/Player.h"
#include "swf/Reader.h"
#include "web/Engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>

namespace fs = std::filesystem;

namespace {

constexpr int kWindowWidth = 960, kWindowHeight = 640;
// In the bundle, drawn by the build from the same picture as the menus' icon.
constexpr const char* kWindowIcon = "icon.png";

fs::path programFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::vector<const swf::DefineSound*> soundsOf(const swf::Movie& movie)
{
    std::vector<const swf::DefineSound*> sounds;
    for (const swf::Tag& tag : movie.tags)
        if (auto* sound = std::get_if<swf::DefineSound>(&tag))
            sounds.push_back(sound);
    return sounds;
}

// What to do when the bundle's folder holds no descriptor.
std::string findingTheBundle(const CommandLine& line)
{
    if (line.bundle)
        return "pass the folder that holds META-INF/application.xml and the movie";
    return "start the program where it was built or installed (a symbolic link to it will do), "
           "or pass its bundle folder: quindorra BUNDLE_DIR";
}

rt::Bundle openBundle(const CommandLine& line)
{
    try {
        return rt::Bundle::open(line.bundle.value_or(programFolder()));
    } catch (const rt::NoDescriptor& error) {
        throw rt::NoDescriptor(std::string(error.what()) + "; " + findingTheBundle(line));
    }
}

void play(const CommandLine& line)
{
    rt::Bundle bundle = openBundle(line);
    platform::routeLibraryMessages();
    // Reading the movie and starting the display take about as long as each
    // other and need nothing from each other: done at once, the game starts sooner.
    std::future<swf::Movie> reading = std::async(std::launch::async, swf::readMovieFile, bundle.movie);
    platform::SdlSession sdl;
    // Nothing is lost by ending while the movie is read: a long read does not hold up a quit.
    while (reading.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        if (sdl.quitRequested())
            std::_Exit(0);
    swf::Movie movie = reading.get();
    rt::ClassRegistry registry;
    Quindorra_fla::registerGameClasses(registry);

    audio::Mixer mixer;
    platform::AudioOutput output(mixer);
    platform::SystemUrlOpener opener;
    web::Engine web((programFolder() / "quindorra-banner").string());

    rt::Host host;
    host.audio = &output;
    host.urlOpener = &opener;
    host.webEngine = &web;
    if (line.dataDir)
        host.dataDirectory = *line.dataDir;
    std::random_device entropy;
    host.randomSeed = uint64_t(entropy()) << 32 | entropy();
    rt::Player player(movie, registry, host);

    platform::Window window(
        "Quindorra", kWindowWidth, kWindowHeight, player.stage().stageWidth, player.stage().stageHeight);
    // A window without its icon still plays.
    if (render::Image icon = render::readPng(bundle.directory / kWindowIcon))
        window.setIcon(icon.get());
    platform::LaunchTrace().mapped();
    render::Renderer renderer(player.library());
    player.start();
    platform::RunLoop loop(player, window, renderer, output);
    // The voices are first needed seconds from now, on the game screen.
    mixer.preload(soundsOf(movie));
    loop.run();
}

} // namespace

int main(int argc, char** argv)
{
    CommandLine line;
    try {
        line = CommandLine::parse(argc, argv);
    } catch (const std::invalid_argument& error) {
        diag::report(error.what());
        std::fputs("Try 'quindorra --help'.\n", stderr);
        return 2;
    }
    if (line.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (line.version) {
        std::printf("quindorra %s\n", QUINDORRA_VERSION);
        return 0;
    }
    try {
        play(line);
    } catch (const std::exception& error) {
        diag::report(error.what());
        return 1;
    }
    return 0;
}
