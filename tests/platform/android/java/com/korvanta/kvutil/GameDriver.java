package com.korvanta.kvutil;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;

/**
 * Plays libskykick_android.so through KvGameView as an activity and its GL
 * view would: lifecycle and touches from a "UI thread", frames of a fixed
 * step on a "GL thread" whose offscreen context the test-only
 * EglTestContext makes current. Taps Play, kicks the ball, opens the Back
 * dialog, goes to the background and back, loses the surface, lets the game
 * end, then reports from Java threads; checks the frames, the player's file
 * (decoded with protoc) and what reached the application layer's doubles.
 *
 * Arguments: the game library, the EGL helper library, the resources
 * directory, a work directory, protoc, the folder of dao.proto, the folder
 * of encoded payloads.
 */
public final class GameDriver {
    private static final int WIDTH = 640;
    private static final int HEIGHT = 960;
    /** Design points to surface pixels: the 320 × 480 design at 2×. */
    private static final int SCALE = 2;
    /** The height of the surface drawn into now (its width stays WIDTH). */
    private static int surfaceHeight = HEIGHT;
    private static final float STEP = 1f / 60f;
    private static final String GL = "GL thread";

    private static final ExecutorService glThread = Executors.newSingleThreadExecutor(r -> new Thread(r, GL));
    private static final ExecutorService uiThread =
        Executors.newSingleThreadExecutor(r -> new Thread(r, "UI thread"));
    private static final ExecutorService audioThread =
        Executors.newSingleThreadExecutor(r -> new Thread(r, "audio thread"));
    /** 10 ms of sound at 44.1 kHz: the block an AudioTrack thread pulls. */
    private static final int AUDIO_BLOCK = 441;

    private static Path work;
    private static Path files;
    private static String protoc;
    private static String protoDir;
    private static int checks = 0;

    public static void main(String[] args) throws Exception {
        System.load(args[1]);
        System.load(args[0]);
        Path resources = Paths.get(args[2]);
        work = Paths.get(args[3]);
        protoc = args[4];
        protoDir = args[5];
        Path payloads = Paths.get(args[6]);
        files = work.resolve("files");
        Files.createDirectories(files);
        encodeProfile(work.resolve("veteran.player.txtpb"), files.resolve("player.protobuf"));
        try {
            callsBeforeStartAreHarmless();
            startShowsTheMainMenu(resources);
            playKickBackAndBackground();
            losingTheSurfaceKeepsThePicture();
            theGameEndsAndIsBooked();
            reportsReachTheGameOnTheGlThread(payloads);
            lowMemoryKeepsDrawing();
            aTallerSurfaceLaysTheMenuOutAgain();
        } finally {
            glThread.shutdownNow();
            uiThread.shutdownNow();
            audioThread.shutdownNow();
        }
        System.out.println("GameDriver: " + checks + " checks passed");
    }

    // --- the steps

    private static void callsBeforeStartAreHarmless() throws Exception {
        onUi(() -> {
            KvGameView.touchBegan(0, 10, 10);
            KvGameView.pause();
            KvGameView.surfaceLost();
        });
        onGl(() -> KvGameView.drawFrame(STEP));
        check(KvFlurry.take().isEmpty(), "nothing runs before start");
        check(loudestPulled(AUDIO_BLOCK) == 0, "silence before start");
        int[] written = new int[1];
        run(audioThread, () -> written[0] = KvGameView.renderAudio(new short[10], AUDIO_BLOCK));
        check(written[0] == 5, "the pull stays inside its array: " + written[0]);
    }

    private static void startShowsTheMainMenu(Path resources) throws Exception {
        onUi(() -> KvGameView.start(WIDTH, HEIGHT, files.toString(), resources.toString(), "en"));
        onGl(() -> {
            check(EglTestContext.create(WIDTH, HEIGHT), "an offscreen context for the GL thread");
            KvGameView.surfaceCreated();
            KvGameView.surfaceChanged(WIDTH, HEIGHT);
        });
        frames(150);
        Frame menu = frame("menu.png");
        check(menu.isGreen(160, 240), "the Play button in the middle of the menu: " + menu.describe(160, 240));
        String key = propertiesValue(resources.resolve("app.properties"), "FlurryAndroid");
        List<String> flurry = KvFlurry.take();
        check(flurry.contains(GL + ": startSession(" + key + ")"), "the session starts with the key: " + flurry);
    }

    private static void playKickBackAndBackground() throws Exception {
        tap(160, 240);
        frames(90);
        Frame game = frame("game.png");
        check(!game.isGreen(160, 240), "the menu is gone: " + game.describe(160, 240));
        List<String> flurry = KvFlurry.take();
        check(flurry.contains(GL + ": logEvent(Play|GamesPlayed=3)"), "a Play event with GamesPlayed: " + flurry);

        // One swipe up through the ball resting on the grass.
        float[][] stroke = {{160, 60}, {160, 110}, {160, 160}, {160, 210}};
        touch(0, stroke[0], "began");
        for (int i = 1; i < stroke.length; i++) touch(0, stroke[i], "moved");
        touch(0, stroke[stroke.length - 1], "ended");
        // A tilt, and a second finger the system takes back.
        onUi(() -> {
            KvGameView.accelerometer(0.1f, 0f, -1f, 1.0);
            KvGameView.touchBegan(1, 20, 20);
            KvGameView.touchCancelled(1, 20, 20);
        });
        frames(20);
        int heard = loudestPulled(10 * AUDIO_BLOCK);
        check(heard > 2000, "the kick and the music are heard through the pull: " + heard);

        onUi(KvGameView::backKey);
        frames(10);
        Frame dialog = frame("game-back-dialog.png");
        check(dialog.isCream(60, 240), "the Back dialog's panel: " + dialog.describe(60, 240));
        check(dialog.isRed(60, 173) && dialog.isGreen(262, 173),
              "No and Yes: " + dialog.describe(60, 173) + " " + dialog.describe(262, 173));

        onUi(KvGameView::pause);
        frames(5);
        check(KvFlurry.take().equals(Arrays.asList(GL + ": endSession()")), "the background ends the session");
        check(loudestPulled(10 * AUDIO_BLOCK) == 0, "the background is silent");
        onUi(KvGameView::resume);
        frames(5);
        check(loudestPulled(10 * AUDIO_BLOCK) > 0, "the foreground is heard again");
        check(KvFlurry.take().stream().anyMatch(c -> c.startsWith(GL + ": startSession(")),
              "the foreground starts it again");
    }

    private static void losingTheSurfaceKeepsThePicture() throws Exception {
        // Frames of no time: the same moment of the game is drawn before and after.
        onGl(() -> KvGameView.drawFrame(0));
        Frame before = frame("before-surface-loss.png");
        onUi(KvGameView::surfaceLost);
        onGl(() -> {
            EglTestContext.destroy();
            // A frame with no surface and no context: the game runs, nothing draws.
            KvGameView.drawFrame(0);
            KvGameView.surfaceLost();
            check(EglTestContext.create(WIDTH, HEIGHT), "a new context after the loss");
            KvGameView.surfaceCreated();
            KvGameView.surfaceChanged(WIDTH, HEIGHT);
            KvGameView.drawFrame(0);
        });
        Frame after = frame("after-surface-loss.png");
        int differing = before.countDiffering(after, 2);
        System.out.println("GameDriver: " + differing + " of " + WIDTH * HEIGHT + " pixels differ after the surface loss");
        check(differing <= WIDTH * HEIGHT / 1000, "the frame after the loss matches: " + differing + " pixels differ");
    }

    private static void theGameEndsAndIsBooked() throws Exception {
        tap(60, 173);  // No: the game goes on
        frames(10);
        check(!frame(null).isCream(60, 240), "the dialog is gone");
        String player = "";
        for (int i = 0; i < 40 && !player.contains("totalgamesplayed: 4"); i++) {
            frames(60);
            player = decodePlayer();
        }
        frames(120);
        frame("game-over.png");
        check(player.contains("totalgamesplayed: 4"), "one game booked:\n" + player);
        check(field(player, "coins") > 100, "with its coins:\n" + player);
        check(field(player, "latestscore") > 0, "and its score:\n" + player);
        // Once the end panel has slid in and counted, a touch anywhere goes
        // back to the menu.
        boolean onMenu = false;
        for (int i = 0; i < 10 && !onMenu; i++) {
            frames(60);
            tap(160, 100);
            frames(60);
            onMenu = frame(null).isGreen(160, 240);
        }
        check(onMenu, "back on the menu");
        frame("menu-after-game.png");
    }

    private static void reportsReachTheGameOnTheGlThread(Path payloads) throws Exception {
        int coinsBefore = field(decodePlayer(), "coins");
        byte[] friends = Files.readAllBytes(payloads.resolve("FBRequestResult.three-users.bin"));
        KvFlurry.take();
        List<Thread> reporters = Arrays.asList(
            new Thread(() -> KvNotificationCenter.reportEvent(0, 128), "rated"),
            new Thread(() -> KvNotificationCenter.reportEvent(0, 129), "liked"),
            new Thread(() -> KvNotificationCenter.reportEvent(0, 7777), "leaderboard"),
            new Thread(() -> KvFacebook.reportEvent(1), "wall-post"),
            new Thread(() -> KvFacebook.reportEventWithData(3, friends), "friends"));
        for (Thread t : reporters) t.start();
        for (Thread t : reporters) t.join();
        frames(3);
        List<String> flurry = KvFlurry.take();
        for (String event : new String[] {"Rated", "Liked won", "Score shared", "Leaderboard-Accepted"})
            check(flurry.contains(GL + ": logEvent(" + event + "|GamesPlayed=4)"), event + " on the GL thread: " + flurry);
        String player = decodePlayer();
        check(player.contains("apprated: true") && player.contains("appliked: true")
                  && player.contains("friendsnotified: true") && player.contains("acceptedscoreloop: true"),
              "the profile took every report:\n" + player);
        check(field(player, "coins") == coinsBefore + 3000, "the like and friends prizes paid once:\n" + player);
    }

    private static void lowMemoryKeepsDrawing() throws Exception {
        onUi(KvGameView::lowMemory);
        frames(30);
        check(frame(null).isGreen(160, 240), "the menu still draws after low memory");
    }

    // A split screen or a folding phone gives the surface another shape: the
    // menu showing is built again for it, with Play in the middle of the new
    // screen (320 x 568 design points), not where the old shape had it.
    private static void aTallerSurfaceLaysTheMenuOutAgain() throws Exception {
        final int taller = 1136;
        onUi(KvGameView::surfaceLost);
        onGl(() -> {
            EglTestContext.destroy();
            check(EglTestContext.create(WIDTH, taller), "a taller surface");
            surfaceHeight = taller;
            KvGameView.surfaceCreated();
            KvGameView.surfaceChanged(WIDTH, taller);
        });
        frames(300);
        Frame menu = frame("menu-taller-surface.png");
        check(menu.isGreen(160, 284), "Play in the middle of the taller menu: " + menu.describe(160, 284));
    }

    // --- driving

    private static void frames(int count) throws Exception {
        onGl(() -> {
            for (int i = 0; i < count; i++) KvGameView.drawFrame(STEP);
        });
    }

    /** A touch phase at a design point (y up), sent from the UI thread, then a frame. */
    private static void touch(int finger, float[] design, String phase) throws Exception {
        float x = design[0] * SCALE;
        float y = HEIGHT - design[1] * SCALE;
        onUi(() -> {
            if (phase.equals("began")) KvGameView.touchBegan(finger, x, y);
            else if (phase.equals("moved")) KvGameView.touchMoved(finger, x, y);
            else KvGameView.touchEnded(finger, x, y);
        });
        frames(1);
    }

    private static void tap(float x, float y) throws Exception {
        touch(0, new float[] {x, y}, "began");
        touch(0, new float[] {x, y}, "ended");
    }

    private static void onGl(Runnable r) throws Exception { run(glThread, r); }

    private static void onUi(Runnable r) throws Exception { run(uiThread, r); }

    /** Pulls `frames` frames of the game's sound on the audio thread, as an
     *  AudioTrack writer would, and gives the loudest sample. */
    private static int loudestPulled(int frames) throws Exception {
        int[] loudest = {0};
        run(audioThread, () -> {
            short[] block = new short[2 * AUDIO_BLOCK];
            for (int done = 0; done < frames; done += AUDIO_BLOCK) {
                check(KvGameView.renderAudio(block, AUDIO_BLOCK) == AUDIO_BLOCK, "a whole block of sound");
                for (short sample : block) loudest[0] = Math.max(loudest[0], Math.abs(sample));
            }
        });
        return loudest[0];
    }

    private static void run(ExecutorService thread, Runnable r) throws Exception {
        Callable<Void> task = () -> {
            r.run();
            return null;
        };
        thread.submit(task).get();
    }

    /** The frame on the GL thread's surface, kept as a PNG when named. */
    private static Frame frame(String png) throws Exception {
        byte[][] pixels = new byte[1][];
        onGl(() -> pixels[0] = EglTestContext.readPixels());
        Frame f = new Frame(pixels[0]);
        if (png != null) f.save(work.resolve(png).toFile());
        return f;
    }

    // --- files

    private static void encodeProfile(Path text, Path record) throws Exception {
        runProtoc("--encode=dao.PlayerDao", text.toFile(), record.toFile());
    }

    private static String decodePlayer() throws Exception {
        Path out = work.resolve("player.txt");
        runProtoc("--decode=dao.PlayerDao", files.resolve("player.protobuf").toFile(), out.toFile());
        return new String(Files.readAllBytes(out), StandardCharsets.UTF_8);
    }

    private static void runProtoc(String mode, File in, File out) throws Exception {
        Process p = new ProcessBuilder(protoc, mode, "-I", protoDir, "dao.proto")
                        .redirectInput(in).redirectOutput(out).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        check(p.waitFor() == 0, "protoc " + mode + " of " + in);
    }

    private static int field(String record, String name) {
        Matcher m = Pattern.compile("(?m)^" + name + ": (-?\\d+)$").matcher(record);
        return m.find() ? Integer.parseInt(m.group(1)) : 0;
    }

    private static String propertiesValue(Path file, String key) throws IOException {
        Matcher m = Pattern.compile("\"" + Pattern.quote(key) + "\"\\s*=\\s*\"([^\"]*)\"")
                        .matcher(new String(Files.readAllBytes(file), StandardCharsets.UTF_8));
        return m.find() ? m.group(1) : "";
    }

    private static void check(boolean condition, String what) {
        synchronized (GameDriver.class) {
            checks++;
        }
        if (!condition) throw new AssertionError(what);
    }

    /** A read-back frame; points are in design points (y up). */
    private static final class Frame {
        final byte[] rgba;

        Frame(byte[] rgba) {
            check(rgba != null && rgba.length == WIDTH * surfaceHeight * 4, "a whole frame read back");
            this.rgba = rgba;
        }

        int[] at(float designX, float designY) {
            int x = Math.round(designX * SCALE), y = height() - 1 - Math.round(designY * SCALE);
            int i = (y * WIDTH + x) * 4;
            return new int[] {rgba[i] & 255, rgba[i + 1] & 255, rgba[i + 2] & 255};
        }

        boolean isGreen(float x, float y) {
            int[] c = at(x, y);
            return c[1] > c[0] + 40 && c[1] > c[2] + 40;
        }

        boolean isRed(float x, float y) {
            int[] c = at(x, y);
            return c[0] > c[1] + 60 && c[0] > c[2] + 60;
        }

        boolean isCream(float x, float y) {
            int[] c = at(x, y);
            return c[0] > 220 && c[1] > 200 && c[2] > 150 && c[0] >= c[2];
        }

        String describe(float x, float y) { return Arrays.toString(at(x, y)); }

        int height() { return rgba.length / (WIDTH * 4); }

        int countDiffering(Frame other, int tolerance) {
            int count = 0;
            for (int i = 0; i < rgba.length; i += 4) {
                boolean differs = false;
                for (int c = 0; c < 3; c++)
                    differs |= Math.abs((rgba[i + c] & 255) - (other.rgba[i + c] & 255)) > tolerance;
                if (differs) count++;
            }
            return count;
        }

        void save(File png) throws IOException {
            BufferedImage image = new BufferedImage(WIDTH, height(), BufferedImage.TYPE_INT_RGB);
            for (int y = 0; y < height(); y++)
                for (int x = 0; x < WIDTH; x++) {
                    int i = (y * WIDTH + x) * 4;
                    image.setRGB(x, y, ((rgba[i] & 255) << 16) | ((rgba[i + 1] & 255) << 8) | (rgba[i + 2] & 255));
                }
            ImageIO.write(image, "png", png);
        }
    }
}
