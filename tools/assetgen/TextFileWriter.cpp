/*
 * Builds the game's text files in memory from the tables below and saves them or reports which
 * characters they use. contents() is the single source of the file texts: write() puts its result
 * on disk, and codePointsBeyondAscii() scans the same result, so a new row reaches both without
 * further work. codePointsOfTexts() instead reads the table of texts directly, because it wants
 * only chosen rows. Lines of key and value all pass through entry(), which does the quoting.
 * Nothing is cached or kept between calls, so the functions may run in any order.
 */
#include "tools/assetgen/TextFileWriter.h"

#include <cstdio>
#include <fstream>
#include <set>

#include "engine/label/Utf8.h"

namespace skykick::assetgen {

namespace {

// One row of the table of texts. Rows are filled by position and all fields have the same type, so
// two swapped columns still compile and merely show the wrong language. The three translations
// must be present in each row, because contents() turns them into strings without checking for
// null.
struct Text {
    const char* english;  // the key, and the English text unless `shown` says otherwise
    const char* german;
    const char* french;
    const char* spanish;
    // Has to stay the last field: most rows give four strings and leave this one null, which
    // contents() takes as a sign to use the key itself. A column for a new language therefore goes
    // before it, and the rows that do set this field need their new entry in front of it too.
    const char* shown = nullptr;  // English text when it differs from the key
};

// Every text the game looks up, in German, French and Spanish. Conversion
// specifiers stay in the order of the key: the game fills them in that order.
// A new language is one more column here and one more file below; the game
// picks the file by the device's language.
const Text kTexts[] = {
    {"AppName", "Skykick", "Skykick", "Skykick", "Skykick"},
    {"SportName", "Kicker", "Jonglage", "Toques", "Keepy-Uppy"},
    // Buttons.
    {"Play", "Spielen", "Jouer", "Jugar"},
    {"Rate", "Bewerten", "Noter", "Valorar"},
    {"Like", "Gefällt mir", "J'aime", "Me gusta"},
    {"Shop", "Shop", "Boutique", "Tienda"},
    {"Scores", "Bestenliste", "Scores", "Récords"},
    {"Back", "Zurück", "Retour", "Volver"},
    {"Share", "Teilen", "Partager", "Compartir"},
    {"Share Highscore", "Rekord teilen", "Partager le record", "Compartir récord"},
    // Loading, tutorial and the end of a game.
    {"Loading...", "Lädt...", "Chargement...", "Cargando..."},
    {"Touch to continue...", "Tippe, um weiterzumachen...", "Touche pour continuer...", "Toca para continuar..."},
    {"Go back? You will lose your progress!", "Zurück? Dein Fortschritt geht verloren!",
     "Revenir? Tu perdras ta progression!", "¿Volver? ¡Perderás tu progreso!"},
    {"Swipe to send the ball in the air!", "Wische, um den Ball in die Luft zu schießen!",
     "Glisse le doigt pour envoyer la balle en l'air!", "¡Desliza el dedo para lanzar la pelota al aire!"},
    {"You cannot control the ball above this line!", "Über dieser Linie kannst du den Ball nicht steuern!",
     "Au-dessus de cette ligne, tu ne contrôles plus la balle!", "¡Por encima de esta línea no controlas la pelota!"},
    {"Keep touching the ball so that it does not drop in the Fire!",
     "Berühre den Ball immer wieder, damit er nicht ins Feuer fällt!",
     "Touche la balle sans arrêt pour qu'elle ne tombe pas dans le feu!",
     "¡Sigue tocando la pelota para que no caiga al fuego!"},
    {"Now go and Reach the Stars!", "Und jetzt: Greif nach den Sternen!", "Et maintenant, vise les étoiles!",
     "¡Y ahora, alcanza las estrellas!"},
    {"Score:", "Punkte:", "Score:", "Puntos:"},
    {"Best Kick:", "Bester Kick:", "Meilleur tir:", "Mejor toque:"},
    {"Coins:", "Münzen:", "Pièces:", "Monedas:"},
    {"New Highscore", "Neuer Rekord", "Nouveau record", "Nuevo récord"},
    {"SUPER KICK", "SUPERKICK", "SUPER TIR", "SUPERTOQUE"},
    // Praise words (the values of "Praise1" to "Praise8" and the default).
    {"Superb!", "Hervorragend!", "Superbe!", "¡Soberbio!"},
    {"Nice!", "Schön!", "Joli!", "¡Bien!"},
    {"Great!", "Klasse!", "Génial!", "¡Genial!"},
    {"Awesome!", "Toll!", "Super!", "¡Increíble!"},
    {"Amazing!", "Erstaunlich!", "Épatant!", "¡Asombroso!"},
    {"Fantastic!", "Fantastisch!", "Fantastique!", "¡Fantástico!"},
    {"Incredible!", "Unglaublich!", "Incroyable!", "¡Brutal!"},
    {"Unstoppable!", "Unaufhaltsam!", "Inarrêtable!", "¡Imparable!"},
    {"Legendary!", "Legendär!", "Légendaire!", "¡Legendario!"},
    // Main menu and shop.
    {"Here are some coins to spend in the shop", "Hier sind ein paar Münzen für den Shop",
     "Voici quelques pièces à dépenser dans la boutique", "Aquí tienes unas monedas para gastar en la tienda"},
    {"Touch the shop button to spend the coins", "Tippe auf den Shop-Knopf, um die Münzen auszugeben",
     "Touche le bouton de la boutique pour dépenser les pièces", "Toca el botón de la tienda para gastar las monedas"},
    {"You already have the max upgrade!", "Du hast schon die höchste Stufe!", "Tu as déjà le niveau maximum!",
     "¡Ya tienes la mejora máxima!"},
    {"You don't have enough coins!", "Du hast nicht genug Münzen!", "Tu n'as pas assez de pièces!",
     "¡No tienes suficientes monedas!"},
    {"Upgrade %s for %s coins?", "%s für %s Münzen verbessern?", "Améliorer %s pour %s pièces?",
     "¿Mejorar %s por %s monedas?"},
    {"Great! Now you are ready to reach the stars!", "Klasse! Jetzt bist du bereit, nach den Sternen zu greifen!",
     "Génial! Te voilà prêt à atteindre les étoiles!", "¡Genial! ¡Ya estás listo para alcanzar las estrellas!"},
    {"Kick Strength", "Schusskraft", "Force du tir", "Fuerza del toque"},
    {"Ball Size", "Ballgröße", "Taille de la balle", "Tamaño de la pelota"},
    {"Ball Bounce", "Sprungkraft", "Rebond de la balle", "Rebote de la pelota"},
    {"Slower Red Line Descent", "Langsamere rote Linie", "Ligne rouge plus lente", "Línea roja más lenta"},
    // Dialogs.
    {"Yes", "Ja", "Oui", "Sí"},
    {"No", "Nein", "Non", "No"},
    {"Ok", "OK", "OK", "OK"},
    {"Login to Facebook to post your highscore? We will never post anything without your approval!",
     "Bei Facebook anmelden, um deinen Rekord zu posten? Wir posten nie etwas ohne deine Zustimmung!",
     "Te connecter à Facebook pour publier ton record? Nous ne publierons jamais rien sans ton accord!",
     "¿Entrar en Facebook para publicar tu récord? ¡Nunca publicaremos nada sin tu permiso!"},
    {"Rate this app if you like it!", "Bewerte diese App, wenn sie dir gefällt!", "Note cette appli si elle te plaît!",
     "¡Valora esta app si te gusta!"},
    {"Rocket Kick Unlocked! First kick is now a Rocket Kick!",
     "Raketenkick freigeschaltet! Dein erster Kick ist jetzt ein Raketenkick!",
     "Tir fusée débloqué! Ton premier tir est maintenant un tir fusée!",
     "¡Toque cohete desbloqueado! ¡Tu primer toque es ahora un toque cohete!"},
    {"Bullet Time Unlocked! Pick up on stage to slow down time!",
     "Zeitlupe freigeschaltet! Sammle Uhren ein, um die Zeit zu verlangsamen!",
     "Ralenti débloqué! Attrape les horloges pour ralentir le temps!",
     "¡Cámara lenta desbloqueada! ¡Recoge relojes para frenar el tiempo!"},
    {"Like Korvanta! We post our Free games here!", "Like Korvanta! Hier posten wir unsere kostenlosen Spiele!",
     "Aime Korvanta! Nous y publions nos jeux gratuits!", "¡Dale a Me gusta a Korvanta! ¡Aquí publicamos nuestros juegos gratis!"},
    {"You need %d more smileys to unlock! Ask your friends to send you smileys?",
     "Du brauchst noch %d Smileys zum Freischalten! Deine Freunde um Smileys bitten?",
     "Il te faut encore %d smileys pour débloquer! Demander des smileys à tes amis?",
     "¡Te faltan %d smileys para desbloquear! ¿Pedir smileys a tus amigos?"},
    {"Give a FREE Smiley to your Friends to help them unlock items!",
     "Schenke deinen Freunden einen GRATIS-Smiley, damit sie Extras freischalten können!",
     "Offre un smiley GRATUIT à tes amis pour les aider à débloquer des bonus!",
     "¡Regala un smiley GRATIS a tus amigos para ayudarles a desbloquear extras!"},
    {"Notify your friends about this app!", "Erzähl deinen Freunden von dieser App!",
     "Parle de cette appli à tes amis!", "¡Cuéntales a tus amigos sobre esta app!"},
    {"You can unlock now for %d smileys?", "Jetzt für %d Smileys freischalten?", "Débloquer maintenant pour %d smileys?",
     "¿Desbloquear ahora por %d smileys?"},
    {"%s sent you a gift!", "%s hat dir ein Geschenk geschickt!", "%s t'a envoyé un cadeau!", "¡%s te ha enviado un regalo!"},
    {"%s and %d other Friends sent you a gift!", "%s und %d weitere Freunde haben dir ein Geschenk geschickt!",
     "%s et %d autres amis t'ont envoyé un cadeau!", "¡%s y %d amigos más te han enviado un regalo!"},
    {"A friend", "Ein Freund", "Un ami", "Un amigo"},
    {"See if you can reach %s heaven with %s!", "Schaffst du es in den %s-Himmel mit %s?",
     "Arriveras-tu au paradis du %s avec %s?", "¿Llegarás al cielo de los %s con %s?"},
    {"I just got a massive score of %s points on %s! Try and beat me by downloading %s!",
     "Ich habe gerade gewaltige %s Punkte in %s geholt! Lade %s herunter und versuch, mich zu schlagen!",
     "Je viens de marquer %s points dans %s! Télécharge %s et essaie de me battre!",
     "¡Acabo de conseguir %s puntos en %s! ¡Descarga %s e intenta superarme!"},
    {"RATE & REVIEW in the Play Store App to Rate", "Im Play Store BEWERTEN & REZENSIEREN",
     "NOTE & DONNE TON AVIS dans le Play Store", "VALORA Y OPINA en la app de Play Store"},
    {"Rate us!", "Bewerte uns!", "Note-nous!", "¡Valóranos!"},
    {"5 Stars!", "5 Sterne!", "5 étoiles!", "¡5 estrellas!"},
    // The feature bar of the end panel and the friends panel of the main menu.
    {"Rocket Kick Unlock!", "Raketenkick freischalten!", "Débloquer le tir fusée!", "¡Desbloquea el toque cohete!"},
    {"Bullet Time Unlock!", "Zeitlupe freischalten!", "Débloquer le ralenti!", "¡Desbloquea la cámara lenta!"},
    {"Unlock Now!", "Jetzt holen!", "Débloquer!", "¡Ábrelo ya!"},
    {"Notify Friends!", "Freunde benachrichtigen!", "Préviens tes amis!", "¡Avisa a tus amigos!"},
    {"Help your Friends!", "Hilf deinen Freunden!", "Aide tes amis!", "¡Ayuda a tus amigos!"},
    {"%s Needs Your Help!", "%s braucht deine Hilfe!", "%s a besoin de ton aide!", "¡%s necesita tu ayuda!"},
    {"%s and %d other Friends Need Your Help!", "%s und %d weitere Freunde brauchen deine Hilfe!",
     "%s et %d autres amis ont besoin de ton aide!", "¡%s y %d amigos más necesitan tu ayuda!"},
    // The game's heads-up display.
    {"Score: %s", "Punkte: %s", "Score: %s", "Puntos: %s"},
    {"Highest Kick: %d meters", "Höchster Kick: %d Meter", "Meilleur tir: %d mètres", "Toque más alto: %d metros"},
    // The desktop's quit question, its board of best scores and its short confirmations.
    {"Quit Skykick?", "Skykick beenden?", "Quitter Skykick?", "¿Salir de Skykick?"},
    {"Best scores", "Bestenliste", "Meilleurs scores", "Mejores puntuaciones"},
    {"your best", "dein Rekord", "ton record", "tu récord"},
    {"No scores yet", "Noch keine Punkte", "Pas encore de score", "Aún no hay puntuaciones"},
    {"Tap to close", "Tippen zum Schließen", "Touche pour fermer", "Toca para cerrar"},
    {"Thanks for rating Skykick!", "Danke für deine Bewertung!", "Merci d'avoir noté Skykick!",
     "¡Gracias por valorar Skykick!"},
    {"Thanks for liking Skykick!", "Danke für dein Gefällt mir!", "Merci d'aimer Skykick!",
     "¡Gracias por tu Me gusta!"},
    {"Shared on your wall", "Auf deiner Pinnwand geteilt", "Partagé sur ton mur", "Compartido en tu muro"},
    // What the game tells the player about the saved progress.
    {"Progress cannot be saved: %s: %s", "Fortschritt kann nicht gespeichert werden: %s: %s",
     "Impossible d'enregistrer la progression : %s : %s", "No se puede guardar el progreso: %s: %s"},
    {"A damaged save file was kept aside as %s", "Eine beschädigte Spieldatei wurde als %s beiseitegelegt",
     "Un fichier de sauvegarde abîmé a été mis de côté : %s", "Un archivo de partida dañado se guardó aparte como %s"},
};

// The eight praise words by level, lowest first.
const char* const kPraise[] = {"Nice!",      "Great!",      "Awesome!",     "Amazing!",
                               "Fantastic!", "Incredible!", "Unstoppable!", "Legendary!"};

// Whether each split-test variant runs the first-start shop tutorial: two
// groups with it, two without, so the tutorial's effect can be compared.
const std::pair<char, int> kShowShopTutorial[] = {{'a', 1}, {'b', 0}, {'c', 1}, {'d', 0}};

// Replaces the whole file at `path` with `text`. The directory must exist already, since opening a
// stream does not create one.
bool writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps each line feed a single byte on every platform, so the output does not
    // depend on the machine that generates it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing by hand flushes the buffer while the result can still be checked. Left to the
    // destructor, a failure at this point, such as a full disk, would go unnoticed.
    out.close();
    // The stream remembers its first failure, so this one test covers opening, writing and
    // closing. After a failed open, the write above simply does nothing.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Quotes key and value in the same way and joins them into a line that ends with a semicolon and a
// line feed. entry("InitialBallBounce", "0.6") gives "InitialBallBounce" = "0.6"; and an empty
// value gives a pair of quotes with nothing between them.
std::string TextFileWriter::entry(const std::string& key, const std::string& value) {
    auto quote = [](const std::string& s) {
        std::string q = "\"";
        // Going byte by byte is fine for UTF-8, because the bytes of a multi-byte character are
        // all 0x80 or higher and cannot be mistaken for a quote, line feed or tab. Umlauts and
        // accents pass through unchanged.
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

// Returns nine files in a fixed order: the English strings, the three translations, the tuning
// values and the four split-test variants. The names carry no directory; write() puts it in front.
std::vector<std::pair<std::string, std::string>> TextFileWriter::contents() {
    struct Language {
        const char* file;
        const char* name;
        // A pointer to a member of Text, which lets one loop serve all translations by choosing
        // the column at run time.
        const char* Text::*column;
    };
    // Each row ties a file name to the language named in its heading and to the column it is
    // filled from. A column added to Text reaches no file until it has a row here.
    const Language languages[] = {{"strings-de.localization", "German", &Text::german},
                                  {"strings-fr.localization", "French", &Text::french},
                                  {"strings-es.localization", "Spanish", &Text::spanish}};
    std::vector<std::pair<std::string, std::string>> files;
    std::string english = "/* Skykick texts in English. The key is the English text. */\n";
    // Most lines map a text to itself. Rows with `shown` set differ: "SportName" is written with
    // the value "Keepy-Uppy", while "Play" is written as "Play" on both sides.
    for (const Text& t : kTexts) english += entry(t.english, t.shown ? t.shown : t.english);
    files.emplace_back("strings.localization", english);
    for (const Language& language : languages) {
        std::string text = std::string("/* Skykick texts in ") + language.name + ". The key is the English text. */\n";
        // The key stays English in each translation, so a lookup uses the same key whichever file
        // is loaded. The expression reads as t.*(language.column), since the plain dot binds
        // first.
        for (const Text& t : kTexts) text += entry(t.english, t.*language.column);
        files.emplace_back(language.file, text);
    }
    std::string app = "/* Skykick tuning values. */\n";
    app += entry("InitialBallBounce", "0.6");
    app += entry("FlurryAndroid", "");
    // Keys count from 1 while the array counts from 0, so "Praise1" is "Nice!" and "Praise8" is
    // "Legendary!". The bound has to match the length of kPraise. Each word is also a key in
    // kTexts, which is how it gets its translations; a changed word needs a matching row there.
    for (int i = 0; i < 8; ++i) app += entry("Praise" + std::to_string(i + 1), kPraise[i]);
    files.emplace_back("app.properties", app);
    for (const auto& variant : kShowShopTutorial) {
        // The letter is wrapped in a string first, because adding a bare char to a literal would
        // move the pointer instead of appending.
        std::string text = "/* Split test 3, variant " + std::string(1, variant.first) + ". */\n";
        text += entry("ShowShopTutorial", std::to_string(variant.second));
        // For the pair {'a', 1} this yields "split-3-a.properties", holding the heading and the
        // line "ShowShopTutorial" = "1";.
        files.emplace_back(std::string("split-3-") + variant.first + ".properties", text);
    }
    return files;
}

// Joins `dir` and file name without adding a separator, so "out/" gives "out/app.properties",
// whereas "out" would give "outapp.properties".
bool TextFileWriter::write(const std::string& dir) {
    bool ok = true;
    // The call stands to the left of && on purpose: with `ok` first, one failure would skip the
    // remaining files. This way each file is attempted and reports its own error, and a single
    // failure still makes the result false.
    for (const auto& file : contents()) ok = writeFile(dir + file.first, file.second) && ok;
    return ok;
}

namespace {

// The code points of UTF-8 text `s` that pass `keep`, decoded as the
// game's labels decode them.
template <class Keep>
void addCodePoints(const std::string& s, std::set<unsigned>& found, Keep keep) {
    // Adds to `found` without clearing it, so repeated calls gather the characters of several
    // texts. The set drops repeats and keeps the code points in ascending order.
    for (uint32_t cp : engine::decodeUtf8(s))
        if (keep(cp)) found.insert(cp);
}

}  // namespace

// Scans the complete file texts, with headings, keys and escapes included. Those extras do no
// harm, because the filter drops plain ASCII anyway.
std::set<unsigned> TextFileWriter::codePointsBeyondAscii() {
    std::set<unsigned> found;
    // 0x7E is the tilde, the last printable ASCII character. From "Zurück" only U+00FC is kept,
    // and line feeds drop out along with the letters.
    for (const auto& file : contents()) addCodePoints(file.second, found, [](unsigned cp) { return cp > 0x7E; });
    return found;
}

// Collects what is needed to draw just the given texts, in whichever language the game runs.
// Unlike codePointsBeyondAscii() it keeps ASCII letters as well. The key "Back" yields the 15
// different characters found in "Back", "Zurück", "Retour" and "Volver". An empty list gives an
// empty set.
std::set<unsigned> TextFileWriter::codePointsOfTexts(const std::vector<std::string>& keys) {
    std::set<unsigned> found;
    // Keeps the space, 0x20, and drops the control characters below it, such as line feeds.
    auto printable = [](unsigned cp) { return cp >= 0x20; };
    for (const std::string& key : keys) {
        // The key's own characters go in before the search, so a key without a row still
        // contributes them and raises no error. For most rows this also covers the English text,
        // which is the key itself.
        addCodePoints(key, found, printable);
        for (const Text& t : kTexts) {
            // Compares the characters, not the addresses, because `key` is a std::string. The
            // match must be exact, including case and punctuation: "Score:" does not find the row
            // "Score: %s".
            if (key != t.english) continue;
            for (const char* text : {t.shown, t.german, t.french, t.spanish})
                if (text) addCodePoints(text, found, printable);
        }
    }
    return found;
}

}  // namespace skykick::assetgen
