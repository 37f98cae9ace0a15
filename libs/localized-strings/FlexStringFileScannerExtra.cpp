/*
 * Makes autoreleased companions; a caller that keeps one must retain it.
 */
#include "libs/localized-strings/FlexStringFileScannerExtra.h"

FlexStringFileScannerExtra* FlexStringFileScannerExtra::create() {
    auto* extra = new FlexStringFileScannerExtra();
    extra->autorelease();
    return extra;
}
