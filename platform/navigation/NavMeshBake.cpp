/*
 * Stores Detour tile data behind a header and gives it back only when format, size, geometry key
 * and checksum all agree. A caller computes the key with geometryKey() and passes the same key to
 * write() and later to read(). Any change to what is hashed, or to its order, makes existing bakes
 * stale.
 */
#include "platform/navigation/NavMeshBake.h"

#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"

namespace sl::navbake {

namespace {

constexpr char kMagic[8] = {'S', 'L', 'N', 'A', 'V', 'B', 'A', 'K'};
// Magic, version, key, data size and checksum: 32 bytes. The fields after the magic therefore
// start at 8, 12, 20 and 24, the offsets used in read(), and the data at 32.
constexpr size_t kHeaderSize = 8 + 4 + 8 + 4 + 8;
// Bakes of a whole level stay far below this; a larger size field is damage.
constexpr std::uint32_t kMaxDataSize = 64u << 20;

// A running byte hash: each byte is mixed into the state left by those before it, so the order of
// the calls matters as much as the values.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // One fixed width for all integers, so counts and indices hash alike whatever the size of int
    // or size_t.
    void i64(std::int64_t v) { bytes(&v, sizeof v); }
    // Millimetres: the same level gives the same key whatever rounding the
    // compiler's float code does in the last bits.
    void length(float v) { i64(std::llround(double(v) * 1000.0)); }
};

template <class T>
void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}
// Copies the bytes out because a field may be unaligned: the 8-byte key starts at offset 12. There
// is no bounds check, so the caller must first make sure the string is long enough.
template <class T>
T get(const std::string& in, size_t at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

// Detour trusts the counts inside its data, so damaged data must never reach it.
std::uint64_t checksum(const void* data, size_t size) {
    Fnv f;
    f.bytes(data, size);
    return f.h;
}

}  // namespace

std::uint64_t geometryKey(const NavGeometry& g, const NavMeshBuildSettings& s) {
    Fnv f;
    f.i64(kFormatVersion);
    // Each length goes in as whole millimetres, so 0.3 is hashed as 300 and differences that round
    // away keep the key.
    for (float v : {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight}) f.length(v);
    // Hashing the count before the values marks where each list ends, so numbers moving from one
    // list to the next change the key. The order of vertices and triangles counts too.
    f.i64(std::int64_t(g.vertices.size()));
    for (float v : g.vertices) f.length(v);
    f.i64(std::int64_t(g.triangles.size()));
    for (int t : g.triangles) f.i64(t);
    f.bytes(g.walkable.data(), g.walkable.size());
    return f.h;
}

std::filesystem::path bakePathFor(const std::filesystem::path& templateFile) {
    std::filesystem::path p = templateFile;
    p.replace_extension(".nav");
    return p;
}

bool write(const std::filesystem::path& file, std::uint64_t key, const std::vector<unsigned char>& tileData) {
    // The length is given because kMagic has no terminating zero. The fields that follow must keep
    // the order and widths that read() expects.
    std::string out(kMagic, sizeof kMagic);
    put(out, kFormatVersion);
    put(out, key);
    put(out, std::uint32_t(tileData.size()));
    put(out, checksum(tileData.data(), tileData.size()));
    out.append(reinterpret_cast<const char*>(tileData.data()), tileData.size());
    if (!DataFolder::writeFileAtomic(file, out)) {
        log::error(file.string() + ": could not write the navigation bake");
        return false;
    }
    return true;
}

ReadResult read(const std::filesystem::path& file, std::uint64_t key, std::vector<unsigned char>& tileData,
                std::string& message) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as Missing.
    if (!std::filesystem::is_regular_file(file, ec)) return ReadResult::Missing;
    auto content = files::readWhole(file);
    // The length test comes first because the comparison and the field reads below need a full
    // header.
    if (!content || content->size() < kHeaderSize || std::memcmp(content->data(), kMagic, sizeof kMagic) != 0) {
        message = file.string() + ": not a navigation bake";
        return ReadResult::Damaged;
    }
    const auto version = get<std::uint32_t>(*content, 8);
    const auto storedKey = get<std::uint64_t>(*content, 12);
    const auto size = get<std::uint32_t>(*content, 20);
    // Checked before the size, since another format may lay out the remaining fields differently;
    // such a file is Stale and not Damaged.
    if (version != kFormatVersion) {
        message = file.string() + ": bake format " + std::to_string(version) + ", expected " +
                  std::to_string(kFormatVersion);
        return ReadResult::Stale;
    }
    // The size must match exactly: 1000 bytes of data need a file of 1032 bytes.
    if (size > kMaxDataSize || content->size() != kHeaderSize + size) {
        message = file.string() + ": bake data size " + std::to_string(size) + " does not match the file";
        return ReadResult::Damaged;
    }
    // Compared before the checksum, so a bake of other geometry is turned down without hashing its
    // data.
    if (storedKey != key) {
        message = file.string() + ": baked from other geometry than the level's";
        return ReadResult::Stale;
    }
    if (get<std::uint64_t>(*content, 24) != checksum(content->data() + kHeaderSize, size)) {
        message = file.string() + ": bake data damaged (checksum)";
        return ReadResult::Damaged;
    }
    // The output is written only here, so the caller's vector is unchanged after any other result.
    tileData.assign(content->begin() + kHeaderSize, content->end());
    return ReadResult::Loaded;
}

}  // namespace sl::navbake
