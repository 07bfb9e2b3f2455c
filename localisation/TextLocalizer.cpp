/*
 * Writes the translated text for `key` into the text component beside it. start() first resolves
 * the key to a table id, then prefers an extra text stored under the key itself, and falls back to
 * the table entry for that id. Language() and Languageget() let callers write another entry later
 * by id.
 */
#include "localisation/TextLocalizer.h"

#include "platform/scene/Instance.h"
#include "platform/system/Locale.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeshPro.h"
#include "platform/ui/TextMeshProUGUI.h"

namespace game {

SL_REGISTER(TextLocalizer) {
    c.field("key", &TextLocalizer::key);
    c.field("texttype", &TextLocalizer::texttype);
    c.field("allwords", &TextLocalizer::allwords);
    c.field("id", &TextLocalizer::id);
    c.op("Translationskeys", &TextLocalizer::Translationskeys);
    c.op("Language", &TextLocalizer::Language);
    c.op("Languageget", &TextLocalizer::Languageget);
}

SL_REGISTER(TextLocalizerSendinfo) {
    c.field("key", &TextLocalizerSendinfo::key);
    c.field("texttype", &TextLocalizerSendinfo::texttype);
}

void TextLocalizer::awake() { sl::registerInstance(instance, this); }

void TextLocalizer::start() {
    // Has to come before the lookup by `id` below, since this call sets it from the key.
    Translationskeys();
    const std::string language = sl::localisation::languageForCode(sl::Locale::languageCode());
    // A key of our own beside the table takes its text from there; the
    // table's ids would otherwise write whatever entry `id` happens to hold.
    if (std::string own = sl::localisation::extraText(key, language); !own.empty()) {
        if (auto* target = textTarget()) target->text = own;
        return;
    }
    Languageget(id, language);
}

sl::TextGraphic* TextLocalizer::textTarget() {
    if (texttype == "0") return gameObject().getComponent<sl::Text>();
    if (texttype == "1") return gameObject().getComponent<sl::TextMeshProUGUI>();
    if (texttype == "2") return gameObject().getComponent<sl::TextMeshPro>();
    // Any other `texttype` gives no target, and the callers then write nothing.
    return nullptr;
}

void TextLocalizer::Translationskeys() {
    const auto& keys = sl::localisation::keys();
    for (int i = 0; i < sl::localisation::kWordCount; ++i) {
        Translationskey[size_t(i)] = keys[size_t(i)];
        // A key that is not in the table leaves `id` at its previous value; if a key occurs twice,
        // the last position wins.
        if (keys[size_t(i)] == key) id = i;
    }
}

void TextLocalizer::Language(int textId) {
    Languageget(textId, sl::localisation::languageForCode(sl::Locale::languageCode()));
}

void TextLocalizer::Languageget(int textId, const std::string& currentlang) {
    if (auto* target = textTarget()) target->text = Translation(textId, currentlang);
}

std::string TextLocalizer::Translation(int textId, const std::string& currentlang) {
    // The whole table for the language is fetched before the id is checked, so `Translations`
    // changes even when the id is out of range. Such an id yields an empty string, which
    // Languageget() then writes over the shown text.
    Translations = sl::localisation::entries(currentlang);
    if (textId < 0 || textId >= sl::localisation::kWordCount) return {};
    return Translations[size_t(textId)];
}

}  // namespace game
