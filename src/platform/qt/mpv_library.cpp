#include "platform/qt/mpv_library.h"

#include <QCoreApplication>

#include <dlfcn.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace sorvanta {

namespace {

// The library of the API the player was built against: its major version is the file's.
std::string installedFile() {
    return "libmpv.so." + std::to_string(MPV_CLIENT_API_VERSION >> 16);
}

std::string &chosenFile() {
    static std::string file;
    return file;
}

// The sound library's error handler, which mpv's card output would otherwise leave printing on the
// terminal: on a machine without a sound card each file opened printed eight lines, while mpv
// quietly goes on to play in silence. mpv's own messages are off, so these go too.
void quietSoundErrors(const char *, int, const char *, int, const char *, ...) {}

void quietenSoundLibrary(void *library) {
    using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
    using SetHandler = int (*)(Handler);
    // Found among the libraries that libmpv brought in; absent where mpv was built without it.
    if (auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(&quietSoundErrors);
}

std::unique_ptr<MpvLibrary> load(const std::string &file, std::string &why) {
    void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *error = dlerror();
        why = error ? error : "cannot load " + file;
        return nullptr;
    }
    auto mpv = std::make_unique<MpvLibrary>();
    bool complete = true;
#define SORVANTA_MPV_RESOLVE(name)                                                                 \
    mpv->name = reinterpret_cast<decltype(mpv->name)>(dlsym(library, "mpv_" #name));               \
    if (!mpv->name) {                                                                              \
        why = file + " has no mpv_" #name;                                                         \
        complete = false;                                                                          \
    }
    SORVANTA_MPV_FUNCTIONS(SORVANTA_MPV_RESOLVE)
#undef SORVANTA_MPV_RESOLVE
    if (complete && (mpv->client_api_version() >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        why = file + " is of another version of the library";
        complete = false;
    }
    if (!complete) {
        dlclose(library);
        return nullptr;
    }
    quietenSoundLibrary(library);
    return mpv;
}

// The library from the file that mpvLibrary loads now, loaded on the calling thread or on a thread
// of its own. One attempt per file name, so that the reason is printed once and a failed load isn't
// tried again at every open.
std::shared_future<std::shared_ptr<const MpvLibrary>> loading(std::launch how) {
    static std::mutex lock;
    static std::map<std::string, std::shared_future<std::shared_ptr<const MpvLibrary>>> loads;
    const std::string file = chosenFile().empty() ? installedFile() : chosenFile();
    const std::lock_guard<std::mutex> guard(lock);
    auto found = loads.find(file);
    if (found == loads.end()) {
        auto loaded = std::async(how, [file]() -> std::shared_ptr<const MpvLibrary> {
            std::string why;
            std::shared_ptr<const MpvLibrary> mpv = load(file, why);
            if (!mpv)
                std::fprintf(stderr, "Sorvanta: audio and video can't play: %s\n", why.c_str());
            return mpv;
        });
        found = loads.emplace(file, loaded.share()).first;
    }
    return found->second;
}

// Numbers in the C form for the whole process, from the moment the toolkit has taken the user's
// locale: the application's constructor sets every part of the locale from the environment (and a
// desktop's platform theme may do so once more as it starts), then runs this, before any window or
// player exists. The program, the tests and the benchmarks all make their application, so all of
// them pass here. setlocale is safe only while no other thread may read the locale, and players'
// cores run threads of their own: it is never set later.
void numbersInTheCForm() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(numbersInTheCForm)

const MpvLibrary *mpvLibrary() {
    return loading(std::launch::deferred).get().get();
}

void loadMpvLibraryAhead() {
    loading(std::launch::async);
}

bool mpvLibraryLoaded(std::chrono::milliseconds wait) {
    return loading(std::launch::deferred).wait_for(wait) != std::future_status::timeout;
}

mpv_handle *createCore(const MpvLibrary &mpv, std::string &why) {
    const char *numbers = std::setlocale(LC_NUMERIC, nullptr);
    if (!numbers || std::strcmp(numbers, "C") != 0) {
        why = std::string("numbers are not in the C form (LC_NUMERIC is ") +
              (numbers ? numbers : "unknown") + "): something changed the locale after start-up";
        return nullptr;
    }
    mpv_handle *core = mpv.create();
    if (!core)
        why = "the player could not start";
    return core;
}

void setMpvLibraryFile(const std::string &file) {
    chosenFile() = file;
}

} // namespace sorvanta
