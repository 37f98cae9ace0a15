/*
 * Turns an upgrade type into a picture file name; type 1 and unknown values share the default.
 */
#include "Classes/screens/SpriteFilenameForItem.h"

std::string spriteFilenameForItem(int type) {
    switch (type) {
        case 0:
            return "ball-kick-icon.png";
        case 2:
            return "ball-bounce-icon.png";
        case 3:
            return "red-line-icon.png";
        default:
            return "ball.png";
    }
}
