package com.korvanta.kvutil;

/**
 * Test-only stand-in for the GL view's surface (libskykick_egl_test.so): an
 * offscreen ES 2.0 context made current on the calling thread, drawn into a
 * framebuffer of the surface's size.
 */
final class EglTestContext {
    private EglTestContext() {}

    /** Throws away any previous context, then makes a new one current. */
    static native boolean create(int widthPixels, int heightPixels);

    /** The context goes with every texture and program in it. */
    static native void destroy();

    /** RGBA, rows from the top. */
    static native byte[] readPixels();
}
