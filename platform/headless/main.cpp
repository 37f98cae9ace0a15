// skykick-headless: the game without a window (tests, bots, benchmarks).
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/headless/HeadlessOptions.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

// The sanitizers look for leaks and races as the program ends: there it
// ends the long way.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kEndTheLongWay = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kEndTheLongWay = true;
#else
constexpr bool kEndTheLongWay = false;
#endif
#else
constexpr bool kEndTheLongWay = false;
#endif

}  // namespace

int main(int argc, char** argv) {
    skykick::headless::HeadlessOptions options;
    std::string error;
    if (!skykick::headless::parseHeadlessOptions(argc, argv, options, error)) {
        if (error.empty()) {
            std::cout << skykick::headless::headlessUsage();
            return 0;
        }
        std::cerr << "skykick-headless: " << error << "\n" << skykick::headless::headlessUsage();
        return 2;
    }
    const int status = skykick::headless::runHeadless(options, std::cout, std::cerr);
    if (kEndTheLongWay) return status;
    // Every file of the run is written and closed by now. What the normal
    // exit would add is freeing memory piece by piece and unloading the GL
    // driver, which the system does at once when the process ends: about a
    // twentieth of a run that draws one screenshot.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}
