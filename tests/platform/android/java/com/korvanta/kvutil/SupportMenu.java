package com.korvanta.kvutil;

/** Test double of the application layer's support menu. */
public final class SupportMenu {
    private SupportMenu() {}

    public static void showRateApp() { CallLog.record("SupportMenu.showRateApp"); }

    public static void showFacebookLike() { CallLog.record("SupportMenu.showFacebookLike"); }

    public static void postToFacebookWallWithAppLink(String name, String caption,
                                                     String description, String message) {
        CallLog.record("SupportMenu.postToFacebookWallWithAppLink", name, caption, description,
                       message);
    }

    public static void showExit() { CallLog.record("SupportMenu.showExit"); }

    public static int getBuildType() {
        CallLog.record("SupportMenu.getBuildType");
        return 7;
    }

    public static void saveScreenshot() { CallLog.record("SupportMenu.saveScreenshot"); }
}
