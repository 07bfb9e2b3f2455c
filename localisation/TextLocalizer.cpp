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
    Translationskeys();
    Language(id);
}

void TextLocalizer::Translationskeys() {
    const auto& keys = sl::localisation::keys();
    for (int i = 0; i < sl::localisation::kWordCount; ++i) {
        Translationskey[size_t(i)] = keys[size_t(i)];
        if (keys[size_t(i)] == key) id = i;
    }
}

void TextLocalizer::Language(int textId) {
    Languageget(textId, sl::localisation::languageForCode(sl::Locale::languageCode()));
}

void TextLocalizer::Languageget(int textId, const std::string& currentlang) {
    sl::TextGraphic* target = nullptr;
    if (texttype == "0") target = gameObject().getComponent<sl::Text>();
    else if (texttype == "1") target = gameObject().getComponent<sl::TextMeshProUGUI>();
    else if (texttype == "2") target = gameObject().getComponent<sl::TextMeshPro>();
    if (target) target->text = Translation(textId, currentlang);
}

std::string TextLocalizer::Translation(int textId, const std::string& currentlang) {
    Translations = sl::localisation::entries(currentlang);
    if (textId < 0 || textId >= sl::localisation::kWordCount) return {};
    return Translations[size_t(textId)];
}

}  // namespace game
