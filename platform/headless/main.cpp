// skykick-headless: the game without a window (tests, bots, benchmarks).
#include <iostream>
#include <string>

#include "platform/headless/HeadlessOptions.h"
#include "platform/headless/HeadlessRunner.h"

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
    return skykick::headless::runHeadless(options, std::cout, std::cerr);
}
