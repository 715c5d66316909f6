#pragma once

#include <clocale>
#include <string>

namespace sorvanta::testing {

// The German locale of a desktop, whose numbers have a decimal comma.
inline constexpr const char *kGermanLocale = "de_DE.UTF-8";
// Why a test that needs it is skipped where it can't be had.
inline constexpr const char *kNoGermanLocale =
    "the locale de_DE.UTF-8 can't be had here: scripts/test.sh makes it where the machine has none "
    "(localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8) and names the folder in LOCPATH";

// Every part of the locale switched to the named one for the life of the object, as a desktop
// program's start switches them to the user's; the locale before comes back after. Where the named
// one can't be had, nothing changes.
class ScopedLocale {
public:
    explicit ScopedLocale(const char *name) : before_(std::setlocale(LC_ALL, nullptr)) {
        switched_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;

    bool switched() const { return switched_; }

private:
    std::string before_;
    bool switched_ = false;
};

} // namespace sorvanta::testing
