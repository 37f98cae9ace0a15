#include "tools/assetgen/TextFileWriter.h"

#include <cstdio>
#include <fstream>

namespace skykick::assetgen {

namespace {

struct Text {
    const char* english;  // the key, and the English text unless `shown` says otherwise
    const char* german;
    const char* shown = nullptr;  // English text when it differs from the key
};

// Every text the game looks up, with its German translation. Conversion
// specifiers stay in the order of the key: the game fills them in that order.
const Text kTexts[] = {
    {"AppName", "Skykick", "Skykick"},
    {"SportName", "Kicker", "Keepy-Uppy"},
    // Loading, tutorial and the end of a game.
    {"Loading...", "Lädt..."},
    {"Touch to continue...", "Tippe, um weiterzumachen..."},
    {"Go back? You will lose your progress!", "Zurück? Dein Fortschritt geht verloren!"},
    {"Swipe to send the ball in the air!", "Wische, um den Ball in die Luft zu schießen!"},
    {"You cannot control the ball above this line!",
     "Über dieser Linie kannst du den Ball nicht steuern!"},
    {"Keep touching the ball so that it does not drop in the Fire!",
     "Berühre den Ball immer wieder, damit er nicht ins Feuer fällt!"},
    {"Now go and Reach the Stars!", "Und jetzt: Greif nach den Sternen!"},
    {"Score:", "Punkte:"},
    {"Best Kick:", "Bester Kick:"},
    {"Coins:", "Münzen:"},
    {"New Highscore", "Neuer Rekord"},
    // Praise words (the values of "Praise1" to "Praise8" and the default).
    {"Superb!", "Hervorragend!"},
    {"Nice!", "Schön!"},
    {"Great!", "Klasse!"},
    {"Awesome!", "Toll!"},
    {"Amazing!", "Erstaunlich!"},
    {"Fantastic!", "Fantastisch!"},
    {"Incredible!", "Unglaublich!"},
    {"Unstoppable!", "Unaufhaltsam!"},
    {"Legendary!", "Legendär!"},
    // Main menu and shop.
    {"Here are some coins to spend in the shop", "Hier sind ein paar Münzen für den Shop"},
    {"Touch the shop button to spend the coins",
     "Tippe auf den Shop-Knopf, um die Münzen auszugeben"},
    {"You already have the max upgrade!", "Du hast schon die höchste Stufe!"},
    {"You don't have enough coins!", "Du hast nicht genug Münzen!"},
    {"Upgrade %s for %s coins?", "%s für %s Münzen verbessern?"},
    {"Great! Now you are ready to reach the stars!",
     "Klasse! Jetzt bist du bereit, nach den Sternen zu greifen!"},
    {"Kick Strength", "Schusskraft"},
    {"Ball Size", "Ballgröße"},
    {"Ball Bounce", "Sprungkraft"},
    {"Slower Red Line Descent", "Langsamere rote Linie"},
    // Dialogs.
    {"Yes", "Ja"},
    {"No", "Nein"},
    {"Ok", "OK"},
    {"Login to Facebook to post your highscore? We will never post anything without your approval!",
     "Bei Facebook anmelden, um deinen Rekord zu posten? Wir posten nie etwas ohne deine "
     "Zustimmung!"},
    {"Rate this app if you like it!", "Bewerte diese App, wenn sie dir gefällt!"},
    {"Rocket Kick Unlocked! First kick is now a Rocket Kick!",
     "Raketenkick freigeschaltet! Dein erster Kick ist jetzt ein Raketenkick!"},
    {"Bullet Time Unlocked! Pick up on stage to slow down time!",
     "Zeitlupe freigeschaltet! Sammle Uhren ein, um die Zeit zu verlangsamen!"},
    {"Like Korvanta! We post our Free games here!",
     "Like Korvanta! Hier posten wir unsere kostenlosen Spiele!"},
    {"You need %d more smileys to unlock! Ask your friends to send you smileys?",
     "Du brauchst noch %d Smileys zum Freischalten! Deine Freunde um Smileys bitten?"},
    {"Give a FREE Smiley to your Friends to help them unlock items!",
     "Schenke deinen Freunden einen GRATIS-Smiley, damit sie Extras freischalten können!"},
    {"Notify your friends about this app!", "Erzähl deinen Freunden von dieser App!"},
    {"You can unlock now for %d smileys?", "Jetzt für %d Smileys freischalten?"},
    {"%s sent you a gift!", "%s hat dir ein Geschenk geschickt!"},
    {"%s and %d other Friends sent you a gift!",
     "%s und %d weitere Freunde haben dir ein Geschenk geschickt!"},
    {"A friend", "Ein Freund"},
    {"See if you can reach %s heaven with %s!", "Schaffst du es in den %s-Himmel mit %s?"},
    {"I just got a massive score of %s points on %s! Try and beat me by downloading %s!",
     "Ich habe gerade gewaltige %s Punkte in %s geholt! Lade %s herunter und versuch, mich zu "
     "schlagen!"},
    {"RATE & REVIEW in the Play Store App to Rate", "Im Play Store BEWERTEN & REZENSIEREN"},
    // Texts the screens show as written today; here so that a screen that
    // starts looking them up finds its translation.
    {"Rocket Kick Unlock!", "Raketenkick freischalten!"},
    {"Bullet Time Unlock!", "Zeitlupe freischalten!"},
    {"Notify Friends!", "Freunde benachrichtigen!"},
    {"Help your Friends!", "Hilf deinen Freunden!"},
    {"%s Needs Your Help!", "%s braucht deine Hilfe!"},
    {"%s and %d other Friends Need Your Help!", "%s und %d weitere Freunde brauchen deine Hilfe!"},
    {"Score: %s", "Punkte: %s"},
    {"Highest Kick: %d meters", "Höchster Kick: %d Meter"},
};

// The eight praise words by level, lowest first.
const char* const kPraise[] = {"Nice!",      "Great!",      "Awesome!",     "Amazing!",
                               "Fantastic!", "Incredible!", "Unstoppable!", "Legendary!"};

// Whether each split-test variant runs the first-start shop tutorial: two
// groups with it, two without, so the tutorial's effect can be compared.
const std::pair<char, int> kShowShopTutorial[] = {{'a', 1}, {'b', 0}, {'c', 1}, {'d', 0}};

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string TextFileWriter::entry(const std::string& key, const std::string& value) {
    auto quote = [](const std::string& s) {
        std::string q = "\"";
        for (char ch : s) {
            if (ch == '"')
                q += "\\\"";
            else if (ch == '\n')
                q += "\\n";
            else if (ch == '\t')
                q += "\\t";
            else
                q += ch;
        }
        return q + "\"";
    };
    return quote(key) + " = " + quote(value) + ";\n";
}

bool TextFileWriter::write(const std::string& dir) {
    std::string english = "/* Skykick texts in English. The key is the English text. */\n";
    std::string german = "/* Skykick texts in German. The key is the English text. */\n";
    for (const Text& t : kTexts) {
        english += entry(t.english, t.shown ? t.shown : t.english);
        german += entry(t.english, t.german);
    }
    std::string app = "/* Skykick tuning values. */\n";
    app += entry("InitialBallBounce", "0.6");
    app += entry("FlurryAndroid", "");
    for (int i = 0; i < 8; ++i) app += entry("Praise" + std::to_string(i + 1), kPraise[i]);

    bool ok = writeFile(dir + "strings.localization", english);
    ok = writeFile(dir + "strings-de.localization", german) && ok;
    ok = writeFile(dir + "app.properties", app) && ok;
    for (const auto& variant : kShowShopTutorial) {
        std::string text = "/* Split test 3, variant " + std::string(1, variant.first) + ". */\n";
        text += entry("ShowShopTutorial", std::to_string(variant.second));
        ok = writeFile(dir + "split-3-" + variant.first + ".properties", text) && ok;
    }
    return ok;
}

}  // namespace skykick::assetgen
