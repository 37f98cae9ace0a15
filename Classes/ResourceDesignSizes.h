#pragma once

/// Gives the engine the design size of every picture and atlas frame the game
/// names, from the resource table the asset generator draws them by, so a
/// picture that cannot be loaded still lays out (and sizes its physics body)
/// as designed. Called once at start, before any sprite is made.
void registerResourceDesignSizes();
