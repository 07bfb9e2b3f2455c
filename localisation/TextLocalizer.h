// Writes the text of its key, in the phone's language, into the text component
// beside it, once, on its first frame. Texts that the game writes at run time
// (counters, hints, "LEVEL n") are not localised.
//
// `texttype` picks the text kind: "0" basic interface text, "1" styled
// interface text, "2" styled in-world text. Any other value, or no such
// component on the object, writes nothing.
#pragma once

#include <array>
#include <string>

#include "localisation/TranslationTable.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextGraphic.h"

namespace game {

class TextLocalizer : public sl::Component {
    SL_COMPONENT(TextLocalizer)
public:
    static inline sl::Ref<TextLocalizer> instance;

    std::string key;
    std::string texttype = "0";
    int allwords = sl::localisation::kWordCount;
    std::array<std::string, sl::localisation::kWordCount> Translationskey{};
    std::array<std::string, sl::localisation::kWordCount> Translations{};
    int id = 0;

    void awake() override;
    void start() override;

    void Translationskeys();
    void Language(int id);
    void Languageget(int id, const std::string& currentlang);
    std::string Translation(int id, const std::string& currentlang);

private:
    sl::TextGraphic* textTarget();
};

// Editor-side companion: carries a key and a text kind; nothing reads it in play.
class TextLocalizerSendinfo : public sl::Component {
    SL_COMPONENT(TextLocalizerSendinfo)
public:
    static inline sl::Ref<TextLocalizerSendinfo> instance;
    std::string key;
    std::string texttype = "0";
};

}  // namespace game
