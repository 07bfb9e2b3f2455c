/*
 * Holds the interface's wording in built-in tables and looks it up by language name or key.
 * entries() copies one language's column and then fills in the credits and privacy texts, the
 * latter ending with the address that makerWebPage() reads from a settings file. extraText()
 * serves a smaller table and falls back to English for an unknown language, where entries()
 * returns empty strings. A text is tied to its key by position alone, so the key list and the
 * columns must keep the same order.
 */
#include "localisation/TranslationTable.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/scene/Assets.h"
#include "platform/storage/Files.h"

namespace sl::localisation {

namespace {

constexpr const char* kDefaultWebPage = "https://sightline-game.github.io/privacy";

// One English text serves all six languages: entries() puts it in slot 2 whichever language was
// asked for.
const char* kCredits =
    "CREDITS :\n"
    "\n"
    "Sightline Sound Workshop Background Music\n"
    "\"Night Patrol\" and \"Open Gates\"\n"
    "composed and synthesized with the game's own sound tools\n"
    "Shelf, house plant, standing lamp and football helmet models: built from simple shapes with the game's own level tools\n"
    "Low-poly money model: built from simple shapes with the game's own level tools\n"
    "Every sound and model of this game is made by its developers; no third-party assets are used.\n";

// Built when called instead of being a constant, because its last words come from makerWebPage(),
// which reads an asset. entries() also uses this text for French, German, Russian and Spanish, as
// Turkish is the one other version.
std::string privacyEnglish() {
    return "PRIVACY POLICY :\n"
           "\n"
           "This game is suitable for all ages; its age rating is the one given by the store you downloaded it "
           "from. No information is stored in the app when it is downloaded. We respect your personal data: the "
           "game does not store or publish any user information such as name, age, address, e-mail or phone "
           "number. The phone's language is read only to show the game in the matching language. The points you "
           "earn and the levels you pass are saved in the game's local folder on your phone. For details, see " +
           makerWebPage();
}

// Makes the same statements as privacyEnglish(), so a change to the policy has to be made in both.
std::string privacyTurkish() {
    return "GİZLİLİK POLİTİKASI :\n"
           "\n"
           "Bu oyun her yaşa uygundur; yaş sınırı, oyunu indirdiğiniz mağazanın verdiği derecedir. Oyun "
           "indirildiğinde uygulamada hiçbir bilgi saklanmaz. Kişisel verilerinize saygı duyuyoruz: oyun ad, yaş, "
           "adres, e-posta veya telefon numarası gibi hiçbir kullanıcı bilgisini saklamaz ve yayınlamaz. "
           "Telefonun dili yalnızca oyunu uygun dilde göstermek için okunur. Kazandığınız puanlar ve geçtiğiniz "
           "seviyeler telefonunuzdaki oyunun yerel klasörüne kaydedilir. Ayrıntılar için: " +
           makerWebPage();
}

// A column with too few words still compiles: the places left over are null and come out as empty
// strings. A word left out in the middle shifts the later ones onto the wrong keys, so count the
// entries after an edit.
struct Column {
    const char* language;
    std::array<const char*, kWordCount> words;  // nullptr for the two long texts
};

// Columns per language; index 2 (credits) and 3 (privacy) are filled in code.
const Column kColumns[] = {
    {"English",
     {"DRAG TO MOVE !", "DRAG TO MOVE !", nullptr, nullptr, "Heroes", "Heroes", "Privacy Policy", "Credits",
      "Next Level", "Congratulations !", "Game Completed.\nCongratulations!\nFinal Score", "Quit Game", "HEROES",
      "Restart Game", "Try Again !", "Game Paused", "Resume Game", "HEROES", "KILL ALL ENEMIES", "TAP", "Guns",
      "Guns"}},
    {"Turkish",
     {"İLERİ SÜRÜKLE, DÖNDÜR!", "İLERİ SÜRÜKLE, DÖNDÜR!", nullptr, nullptr, "Kahraman", "Kahraman",
      "Gizlilik Politikası", "Krediler", "Sonraki Seviye", "Tebrikler !", "Oyun Tamamlandı.\nTebrikler!\nSon Skor",
      "Oyundan Çıkış", "KARAKTERLER", "Tekrar Oyna", "Tekrar Dene !", "Oyun Duraklatıldı", "Oyuna Devam Et",
      "KAHRAMANLAR", "HEPSİNİ HAKLA", "BAS", "Silahlar", "Silahlar"}},
    {"French",
     {"GLISSER POUR DÉPLACER", "GLISSER POUR DÉPLACER", nullptr, nullptr, "Héros", "Heroes",
      "Politique de confidentialité", "Crédits", "Niveau suivant", "Félicitations!",
      "Jeu terminé.\nFélicitations!\nScore final", "Quitter le jeu", "HÉROS", "Redémarrer", "Réessayer !",
      "Jeu en pause", "Reprendre", "HÉROS", "TUEZ TOUS LES ENNEMIS", "TAP", "Pistolets", "Pistolets"}},
    {"German",
     {"ZIEHEN ZUM BEWEGEN!", "ZIEHEN ZUM BEWEGEN!", nullptr, nullptr, "Helden", "Helden",
      "Datenschutz-Bestimmungen", "Kredite", "Nächste Ebene", "Herzliche Glückwünsche !",
      "Spiel abgeschlossen.\nHerzliche Glückwünsche!\nEndergebnis", "Verlassen", "HELDEN", "Neu starten",
      "Versuch es noch einmal", "Angehalten", "Fortsetzen", "HELDEN", "TÖTE ALLE FEINDE", "TAP", "Waffen",
      "Waffen"}},
    {"Russian",
     {"ПЕРЕТАСКИВАТЬ!", "ПЕРЕТАСКИВАТЬ!", nullptr, nullptr, "Герои", "Герои", "Политика конфиденциальности",
      "Кредиты", "Следующий уровень", "Поздравления !", "Игра завершена.\nПоздравления!\nФинальный счет",
      "Выйти из игры", "ГЕРОИ", "Перезапустить игру", "Попробуйте еще раз", "Приостановлено", "Продолжить",
      "ГЕРОИ", "УБИТЬ ВСЕХ ВРАГОВ", "TAP", "Оружие", "Оружие"}},
    {"Spanish",
     {"ARRASTRE PARA MOVER", "ARRASTRE PARA MOVER", nullptr, nullptr, "Héroes", "Héroes", "P. Política",
      "Créditos", "Siguiente nivel", "Felicidades !", "Terminada.\nFelicidades!\nPuntuación final",
      "Salir del juego", "HÉROES", "Reiniciar", "Intentar otra vez", "En pausa", "Reanudar", "HÉROES",
      "MATA A TODOS LOS ENEMIGOS", "TAP", "Armas", "Armas"}},
};

// The order of the words must match kOrder in extraText(), which turns a language name into an
// index into this array.
struct ExtraText {
    const char* key;
    // English, Turkish, French, German, Russian, Spanish
    std::array<const char*, 6> words;
};

// The "{level}" mark is returned as it stands and nothing here replaces it, so a translation must
// keep it spelled exactly like this for the caller to find.
const ExtraText kExtraTexts[] = {
    {"gameover", {"Game Over", "Oyun Bitti", "Partie terminée", "Spiel vorbei", "Игра окончена", "Fin del juego"}},
    {"watchvideo", {"Watch Video", "Video İzle", "Voir la vidéo", "Video ansehen", "Смотреть видео", "Ver vídeo"}},
    {"gotoexit",
     {"GO TO THE EXIT", "ÇIKIŞA GİT", "ALLEZ À LA SORTIE", "GEH ZUM AUSGANG", "ИДИ К ВЫХОДУ", "VE A LA SALIDA"}},
    {"levelloadfailed",
     {"Level \"{level}\" could not be loaded.", "\"{level}\" seviyesi yüklenemedi.",
      "Le niveau « {level} » n'a pas pu être chargé.", "Level \"{level}\" konnte nicht geladen werden.",
      "Не удалось загрузить уровень «{level}».", "No se pudo cargar el nivel \"{level}\"."}},
};

}  // namespace

std::string extraText(const std::string& key, const std::string& language) {
    static const char* kOrder[] = {"English", "Turkish", "French", "German", "Russian", "Spanish"};
    // Column 0 is English, and a name that is not in the list leaves it there. "German" gives 3,
    // so "gameover" becomes "Spiel vorbei".
    size_t column = 0;
    for (size_t i = 0; i < 6; ++i)
        if (language == kOrder[i]) column = i;
    for (const ExtraText& t : kExtraTexts)
        if (key == t.key) return t.words[column];
    return {};
}

const std::array<std::string, kWordCount>& keys() {
    // Index i here names words[i] in the columns: 8 is "nextlevel", which is "Next Level" in
    // English. A new key needs kWordCount raised and a word at the same place in all six columns.
    // The array is built on the first call and lives until the program ends, so callers may keep
    // the reference.
    static const std::array<std::string, kWordCount> k = {
        "drag1",         "drag2",           "credits",         "privacy",     "heroesbuttontext1", "heroesbuttontext2",
        "privacybutton", "creditsbutton",   "nextlevel",       "congratulations", "endgametext",   "quitgamebutton",
        "heroes",        "restartbutton",   "tryagain",        "pause",       "resumebutton",      "heroestext",
        "killalenemies", "tap",             "guns1",           "guns2"};
    return k;
}

std::array<std::string, kWordCount> entries(const std::string& language) {
    std::array<std::string, kWordCount> out{};
    for (const Column& col : kColumns) {
        if (language != col.language) continue;
        // A std::string must not be made from a null pointer, hence the test. It also blanks slots
        // 2 and 3, so the two lines that fill them have to stay after this loop.
        for (int i = 0; i < kWordCount; ++i) out[size_t(i)] = col.words[size_t(i)] ? col.words[size_t(i)] : "";
        out[2] = kCredits;
        out[3] = language == "Turkish" ? privacyTurkish() : privacyEnglish();
        return out;
    }
    return out;
}

// The comparison is exact: "tr" gives Turkish, while "TR" or "tr-TR" ends up as English, so the
// caller has to pass a bare lower-case code. "en" needs no line of its own because it takes the
// fallback.
std::string languageForCode(const std::string& code) {
    if (code == "tr") return "Turkish";
    if (code == "fr") return "French";
    if (code == "de") return "German";
    if (code == "ru") return "Russian";
    if (code == "es") return "Spanish";
    return "English";
}

std::string makerWebPage() {
    // The lambda runs once, on the first call, and its result is kept for the rest of the run.
    // Later edits to the file go unnoticed, and a first call made before assets can be read would
    // fix the default address for good.
    static const std::string page = [] {
        auto text = Assets::readText("settings/about.json");
        // A file that cannot be read gives the default without a message from here; one that is
        // present but has the wrong shape is logged below.
        if (!text) return std::string(kDefaultWebPage);
        auto j = sl::files::parseOrDiscarded(*text);
        // The order of the tests matters: is_object() is false for a discarded parse result, and
        // indexing an array or a number by name would throw. The string test then makes the get()
        // below sure to succeed.
        if (!j.is_object() || !j.contains("webPage") || !j["webPage"].is_string()) {
            log::error((Assets::root() / "settings/about.json").string() +
                       ": expected {\"webPage\": \"...\"}; using " + kDefaultWebPage);
            return std::string(kDefaultWebPage);
        }
        return j["webPage"].get<std::string>();
    }();
    return page;
}

}  // namespace sl::localisation
