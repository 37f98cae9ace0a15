package com.korvanta.kvutil;

/**
 * The native game, as the activity and its GL view see it: static natives of
 * libskykick_android.so (load it with System.loadLibrary("skykick_android")).
 *
 * Every method may be called from any thread. All but {@link #drawFrame}
 * only queue the call; the next drawFrame applies the queued calls in order,
 * on the drawing thread, before it runs the frame. Calls out of order (before
 * start, after the surface is lost, twice) are harmless.
 *
 * Activity: onCreate → start; onPause → pause; onResume → resume;
 * onTrimMemory / onLowMemory → lowMemory; onBackPressed → backKey;
 * onTouchEvent → touchBegan / touchMoved / touchEnded / touchCancelled with
 * the pointer id and pixel coordinates (origin top left); a SensorEventListener
 * → accelerometer (in g: the sensor's m/s² divided by 9.81).
 *
 * GLSurfaceView.Renderer, on the GL thread: onSurfaceCreated → surfaceCreated
 * (the context is new: every texture and program is made again);
 * onSurfaceChanged → surfaceChanged; onDrawFrame → drawFrame with the seconds
 * since the previous frame. When the surface goes (surfaceDestroyed), call
 * surfaceLost.
 */
public final class KvGameView {
    private KvGameView() {}

    /** The surface size in pixels, the writable files directory, the
     *  directory the resources were unpacked to, the language ("en"). */
    public static native void start(int widthPixels, int heightPixels, String filesDir, String resourcesDir,
                                    String language);

    public static native void surfaceCreated();

    public static native void surfaceChanged(int widthPixels, int heightPixels);

    public static native void surfaceLost();

    /** One frame of the given length; the GL context must be current. */
    public static native void drawFrame(float seconds);

    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    public static native void backKey();

    /** Acceleration in g on the device's axes; timestamp in seconds. */
    public static native void accelerometer(float x, float y, float z, double timestamp);

    public static native void pause();

    public static native void resume();

    public static native void lowMemory();

    /**
     * The game's sound: fills pcm with up to frames frames of 16-bit stereo
     * at 44100 Hz (left and right interleaved) and returns how many it wrote
     * (never more than pcm.length / 2). Not queued: call it from the thread
     * that writes an AudioTrack (ENCODING_PCM_16BIT, CHANNEL_OUT_STEREO,
     * 44100 Hz), in blocks of about 10 ms, and write what it returns. Silence
     * before start and while paused.
     */
    public static native int renderAudio(short[] pcm, int frames);
}
