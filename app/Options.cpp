#include "app/Options.h"

#include <cstdlib>
#include <cstring>

namespace sl::app {

const char* usage() {
    return "usage: sightline [--headless] [--script FILE] [--dump FILE] [--frames N] [--screenshot FILE]\n"
           "                 [--data DIR] [--lang CODE] [--seed N] [--assets DIR] [--scene ADDRESS] [--size WxH]\n";
}

bool parseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--dump") { if (!value(o.dump)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--data") { if (!value(o.data)) return false; }
        else if (a == "--lang") { if (!value(o.lang)) return false; }
        else if (a == "--assets") { if (!value(o.assets)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--frames" || a == "--seed" || a == "--size") {
            if (!value(v)) return false;
            char* end = nullptr;
            if (a == "--size") {
                long w = std::strtol(v.c_str(), &end, 10);
                long h = (end && *end == 'x') ? std::strtol(end + 1, &end, 10) : 0;
                if (w < 64 || h < 64 || w > 8192 || h > 8192 || *end) {
                    error = "--size expects WxH, for example 540x960";
                    return false;
                }
                o.width = int(w);
                o.height = int(h);
                continue;
            }
            unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end || v[0] == '-') {
                error = a + " expects a non-negative integer, not '" + v + "'";
                return false;
            }
            if (a == "--frames") o.frames = long(n);
            else o.seed = n;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace sl::app
