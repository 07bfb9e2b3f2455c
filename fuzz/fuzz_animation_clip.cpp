// Animation clips (assets/anim/*.json): curves per bone and events.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "platform/animation/AnimationClip.h"

// Calling `scratch` first silences the log. Parsing without exceptions turns malformed text into a
// discarded value, so only well-formed JSON reaches the clip reader.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    sl::fuzz::scratch();
    auto doc = nlohmann::json::parse(sl::fuzz::text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::vector<std::string> errors;
    sl::AnimationClip::fromJson(doc, "fuzz", errors);
    return 0;
}
