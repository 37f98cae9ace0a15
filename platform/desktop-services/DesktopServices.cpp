/*
 * Fills the in-process bridge with handlers, each found by class, method name and JNI signature,
 * that do on the desktop what the game asks of its application layer. A handler reads its
 * arguments by position through text() and number(), then works on the inbox, leaderboard or log
 * file, or only logs and shows a toast. Results go back to the game as queued notifications or
 * Facebook events, some carrying a serialized record. Handlers hold copies of the small file
 * objects, so the files themselves are the only state they share.
 */
#include "platform/desktop-services/DesktopServices.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/InProcessBridge.h"
#include "libs/kvutil/KvFacebook.h"
#include "libs/kvutil/KvNotificationCenter.h"
#include "libs/kvutil/KvNotificationEvent.h"
#include "libs/kvutil/KvNotificationType.h"
#include "platform/desktop-services/FriendsInbox.h"
#include "platform/desktop-services/JsonLinesLog.h"
#include "platform/desktop-services/LocalLeaderboard.h"
#include "platform/desktop-services/QuitQuestion.h"
#include "platform/desktop-services/ScoresPanel.h"
#include "libs/kvutil/KvPlayerNotice.h"
#include "libs/localized-strings/LocalizedString.h"

using engine::BridgeArg;

namespace {

// Class names use slashes, as JNI does, and the trailing slash lets registerDesktopServices append
// the bare class name.
const char* const kPackage = "com/korvanta/kvutil/";
const char* const kFlurryClass = "com/korvanta/kvutil/KvFlurry";
const int kDesktopBuildType = 0;
const int kAnyValue = 0;

// The JNI descriptor of a Java string; with "[" in front it stands for an array of strings.
const char* const kString = "Ljava/lang/String;";

// Builds the string part of a signature: "(" + strings(2) + "I)V" describes two strings and an
// int, with no result.
std::string strings(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += kString;
    return s;
}

// A missing argument reads as empty text. The fallback is static because a reference is returned,
// and a local string would be gone by then; otherwise the reference points into `args` and lasts
// only as long as it does.
const std::string& text(const std::vector<BridgeArg>& args, size_t i) {
    static const std::string empty;
    return i < args.size() ? args[i].text : empty;
}

// A missing argument reads as 0. The index counts all arguments together, strings included, so it
// is the position in the signature.
int number(const std::vector<BridgeArg>& args, size_t i) {
    return i < args.size() ? args[i].value : 0;
}

void reportFromApplicationLayer(int type) {
    KvNotificationCenter::sharedCenter()->addNotificationToQueue(
        KvNotificationEvent(type, kAnyValue));
}

// The Flurry half's parameters: keys and values, paired by position.
std::vector<std::pair<std::string, std::string>> zipParameters(const std::vector<BridgeArg>& args) {
    // args[0] is the event name, so the keys are at 1 and the values at 2. The shorter list sets
    // the length: keys a, b, c with values 1, 2 give (a,1) and (b,2), and c is dropped.
    std::vector<std::pair<std::string, std::string>> parameters;
    if (args.size() < 3) return parameters;
    const std::vector<std::string>& keys = args[1].texts;
    const std::vector<std::string>& values = args[2].texts;
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) parameters.emplace_back(keys[i], values[i]);
    return parameters;
}

// The length is passed along because a serialized protobuf record may contain zero bytes, which
// would end a plain C string early.
void reportWithRecord(int code, const std::string& bytes) {
    // The same path as the Android application layer's reportEventWithData.
    KvFacebook::reportEventWithData(code, bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

void registerDesktopServices(const std::string& writableDir, std::function<void()> quit) {
    engine::InProcessBridge* bridge = engine::InProcessBridge::getInstance();
    // Shortens the registrations below. The signature must list the arguments in the order in
    // which the handler reads them.
    auto on = [bridge](const std::string& cls, const char* method, const std::string& signature,
                       engine::InProcessBridge::Handler handler) {
        bridge->registerStaticMethod(cls, method, signature, std::move(handler));
    };
    const std::string support = std::string(kPackage) + "SupportMenu";
    const std::string ads = std::string(kPackage) + "KvAds";
    const std::string facebook = std::string(kPackage) + "KvFacebook";
    const std::string analytics = std::string(kPackage) + "KvGoogleAnalytics";
    const std::string scoreloop = std::string(kPackage) + "KvScoreloop";

    // These three objects are locals, so the handlers below capture them by value; a reference
    // would dangle once this function returns. The copies stay in step because they keep a path
    // and read the file anew on each call.
    FriendsInbox inbox(writableDir);
    inbox.createIfMissing();
    LocalLeaderboard board(writableDir);
    JsonLinesLog log(writableDir);

    // Support menu.
    on(support, "showRateApp", "()V", [](const std::vector<BridgeArg>&) {
        engine::logInfo("desktop: the player rated the app");
        KvPlayerNotice::confirm(LocalizedString("Thanks for rating Skykick!"));
        reportFromApplicationLayer(kNotificationAppRated);
        return 0;
    });
    on(support, "showFacebookLike", "()V", [](const std::vector<BridgeArg>&) {
        engine::logInfo("desktop: the player liked the page");
        KvPlayerNotice::confirm(LocalizedString("Thanks for liking Skykick!"));
        reportFromApplicationLayer(kNotificationPageLiked);
        return 0;
    });
    on(support, "postToFacebookWallWithAppLink", "(" + strings(4) + ")V",
       [](const std::vector<BridgeArg>& a) {
           engine::logInfo("desktop wall post: %s | %s | %s | %s", text(a, 0).c_str(),
                       text(a, 1).c_str(), text(a, 2).c_str(), text(a, 3).c_str());
           KvPlayerNotice::confirm(LocalizedString("Shared on your wall"));
           // A wall post has no record to hand back, so the event goes out with a null pointer,
           // unlike the two request events below.
           KvFacebook::sharedFacebook()->reportEvent(kFacebookWallPosted, nullptr);
           return 0;
       });
    // The exit prompt is a real question; the program quits only on Yes.
    on(support, "showExit", "()V", [quit](const std::vector<BridgeArg>&) {
        // `quit` is copied into the answer's callback as well, so the callback does not depend on
        // this handler still being there when the player answers.
        QuitQuestion::shared()->ask([quit] {
            // Calling an empty std::function would throw, so without a `quit` the process exits
            // here instead.
            if (quit)
                quit();
            else
                std::exit(EXIT_SUCCESS);
        });
        return 0;
    });
    // The only signature here with a result: the int returned is the answer. The other handlers
    // return 0 for methods declared void.
    on(support, "getBuildType", "()I", [](const std::vector<BridgeArg>&) { return kDesktopBuildType; });
    on(support, "saveScreenshot", "()V", [writableDir](const std::vector<BridgeArg>&) {
        engine::logInfo("desktop: screenshot saved in %s", writableDir.c_str());
        return 0;
    });

    // Ads.
    on(ads, "showAds", "()V", [](const std::vector<BridgeArg>&) {
        engine::log("desktop ads: shown");
        return 0;
    });
    on(ads, "hideAds", "()V", [](const std::vector<BridgeArg>&) {
        engine::log("desktop ads: hidden");
        return 0;
    });

    // Facebook, through the friends inbox file.
    on(facebook, "nativeSendRequest", "(" + strings(3) + "I)V",
       [inbox](const std::vector<BridgeArg>& a) {
           // sendRequest writes the file before the event is reported, so a read that follows the
           // event already finds any gifts sent in answer.
           kvutil::FBRequestResult result =
               inbox.sendRequest(text(a, 0), text(a, 1), text(a, 2), number(a, 3));
           // The count is taken from the result, not from the argument: an empty recipient list
           // has by now been replaced by all friends.
           engine::logInfo("desktop: request sent to %d friends", result.user_size());
           reportWithRecord(kFacebookRequestSent, result.SerializeAsString());
           return 0;
       });
    on(facebook, "nativeReadNotifications", "()V", [inbox](const std::vector<BridgeArg>&) {
        // The file is read again on every call, so hand edits show up without a restart. An empty
        // list is reported too, so the game gets an answer either way.
        kvutil::FBNotificationsList list = inbox.readRequests();
        reportWithRecord(kFacebookNotificationsRead, list.SerializeAsString());
        return 0;
    });
    on(facebook, "PublishToWall", "(" + strings(5) + ")V", [](const std::vector<BridgeArg>& a) {
        engine::logInfo("desktop wall post: %s", text(a, 0).c_str());
        KvPlayerNotice::confirm(LocalizedString("Shared on your wall"));
        KvFacebook::sharedFacebook()->reportEvent(kFacebookWallPosted, nullptr);
        return 0;
    });

    // Google Analytics.
    using Field = JsonLinesLog::Field;
    const std::string ga = "google-analytics";
    on(analytics, "sendView", "(" + strings(1) + ")V", [log, ga](const std::vector<BridgeArg>& a) {
        log.append(ga, "sendView", {Field{"screen", text(a, 0)}});
        return 0;
    });
    on(analytics, "sendEvent", "(" + strings(3) + "I)V", [log, ga](const std::vector<BridgeArg>& a) {
        // The `true` after the value makes the log write it as a bare number: category "menu",
        // action "tap", label "play" and 3 end in "label":"play","value":3.
        log.append(ga, "sendEvent",
                   {Field{"category", text(a, 0)}, Field{"action", text(a, 1)},
                    Field{"label", text(a, 2)}, Field{"value", std::to_string(number(a, 3)), true}});
        return 0;
    });
    // The int comes first in this signature, so the index is argument 0 and the text is argument
    // 1.
    on(analytics, "setCustomDimension", "(I" + strings(1) + ")V",
       [log, ga](const std::vector<BridgeArg>& a) {
           log.append(ga, "setCustomDimension",
                      {Field{"index", std::to_string(number(a, 0)), true}, Field{"value", text(a, 1)}});
           return 0;
       });
    on(analytics, "setCustomMetric", "(II)V", [log, ga](const std::vector<BridgeArg>& a) {
        log.append(ga, "setCustomMetric",
                   {Field{"index", std::to_string(number(a, 0)), true},
                    Field{"value", std::to_string(number(a, 1)), true}});
        return 0;
    });
    on(analytics, "sendTiming", "(" + strings(1) + "I" + strings(2) + ")V",
       [log, ga](const std::vector<BridgeArg>& a) {
           // The int sits between the strings, so the interval is argument 1 and the name and
           // label are 2 and 3.
           log.append(ga, "sendTiming",
                      {Field{"category", text(a, 0)}, Field{"interval", std::to_string(number(a, 1)), true},
                       Field{"name", text(a, 2)}, Field{"label", text(a, 3)}});
           return 0;
       });

    // Flurry.
    const std::string flurry = "flurry";
    on(kFlurryClass, "startSession", "(" + strings(1) + ")V",
       [log, flurry](const std::vector<BridgeArg>&) {
           // The API key is a secret of the app: it is not written down.
           log.append(flurry, "startSession", {});
           return 0;
       });
    on(kFlurryClass, "endSession", "()V", [log, flurry](const std::vector<BridgeArg>&) {
        log.append(flurry, "endSession", {});
        return 0;
    });
    on(kFlurryClass, "logEvent", "(" + strings(1) + ")V", [log, flurry](const std::vector<BridgeArg>& a) {
        log.append(flurry, "logEvent", {Field{"event", text(a, 0)}});
        return 0;
    });
    on(kFlurryClass, "logTimedEvent", "(" + strings(1) + ")V",
       [log, flurry](const std::vector<BridgeArg>& a) {
           // The number flag writes the value without quotes, which here gives the JSON literal
           // true, not the string "true". The call is logged as "logEvent", so this member is what
           // tells a timed event from a plain one.
           log.append(flurry, "logEvent", {Field{"event", text(a, 0)}, Field{"timed", "true", true}});
           return 0;
       });
    on(kFlurryClass, "logEventWithParameters", "(" + strings(1) + "[" + kString + "[" + kString + ")V",
       [log, flurry](const std::vector<BridgeArg>& a) {
           // The pairs go into a nested "parameters" object, where a key such as "event" cannot
           // clash with the members of the line itself. Without pairs the object is left out.
           log.append(flurry, "logEvent", {Field{"event", text(a, 0)}}, zipParameters(a));
           return 0;
       });
    on(kFlurryClass, "endTimedEvent", "(" + strings(1) + ")V",
       [log, flurry](const std::vector<BridgeArg>& a) {
           // No duration is worked out here; it is the difference between the "time" members of
           // this line and of the matching timed "logEvent" line.
           log.append(flurry, "endTimedEvent", {Field{"event", text(a, 0)}});
           return 0;
       });

    // Scoreloop, through the local best-scores file.
    on(scoreloop, "nativeSubmitScore", "(II)V", [board](const std::vector<BridgeArg>& a) {
        // Only the first int, the score, is used. submit() sorts it into the file and keeps just
        // the top scores.
        board.submit(number(a, 0));
        return 0;
    });
    // The board is shown in a panel drawn by the game, the player's best marked.
    auto showBoard = [board](int best) {
        // Read from the file at each opening, highest score first, so a score submitted a moment
        // ago is included.
        std::vector<int> scores = board.read();
        engine::logInfo("desktop leaderboard (%zu scores, best %d)", scores.size(), best);
        ScoresPanel::open(scores, best);
    };
    on(scoreloop, "nativeShowLeaderboardWithBestScore", "(II)V", [showBoard](const std::vector<BridgeArg>& a) {
        showBoard(number(a, 0));
        return 0;
    });
    on(scoreloop, "nativeShowLeaderboard", "()V", [showBoard](const std::vector<BridgeArg>&) {
        // This call carries no score, so 0 is passed as the best.
        showBoard(0);
        return 0;
    });
    // On the desktop the player has the board from the start, so the first
    // best score already reaches it.
    reportFromApplicationLayer(kNotificationScoreloopAccepted);
}
