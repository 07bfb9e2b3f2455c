// Level templates and scenes: the JSON parser, then the template reader that
// checks every object, component and field against the component registry.
#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "platform/scene/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    sl::fuzz::scratch();
    auto doc = nlohmann::json::parse(sl::fuzz::text(data, size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::vector<std::string> errors;
    sl::Template::fromJson(doc, "fuzz.json", errors);
    return 0;
}
