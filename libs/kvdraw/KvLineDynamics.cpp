/*
 * Gives the per-frame step an empty default, so dynamics that react only to points override just
 * `refresh`.
 */
#include "libs/kvdraw/KvLineDynamics.h"

void KvLineDynamics::update(float, KvLine*) {}
