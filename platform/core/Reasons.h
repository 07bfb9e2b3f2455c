// One line out of many error reasons, for log lines and on-screen messages
// (a damaged file can give thousands). Called by the loaders.
#pragma once

#include <string>
#include <vector>

namespace sl {

// The first `shown` reasons joined with "; ", then "(and N more)".
inline std::string summary(const std::vector<std::string>& reasons, size_t shown = 3) {
    std::string out;
    for (size_t i = 0; i < reasons.size() && i < shown; ++i) out += (i ? "; " : "") + reasons[i];
    if (reasons.size() > shown) out += " (and " + std::to_string(reasons.size() - shown) + " more)";
    return out;
}

}  // namespace sl
