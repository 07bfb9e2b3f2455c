/*
 * Builds queues of inactive copies and hands them out in rotation. On awake, fill instantiates
 * each record's copies; take then moves the front copy to the back as it activates it, so the next
 * one out is the copy handed out longest ago, even if it is still active. PoolFields lets three
 * differently named record types share fill, take and the JSON codec.
 */
#include "combat/Objectpool.h"

#include "platform/scene/Assets.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace game {

// ---- the ring ------------------------------------------------------------------

void PooledQueue::enqueue(sl::GameObject* object) {
    // Also true for a queue without slots, where the copy loop doesn't run and no modulo by zero
    // occurs. With 3 full slots and head 1, the old slots are copied in the order 1, 2, 0 and the
    // new object lands in slot 3.
    if (count_ == slots_.size()) {
        // Full: lay the ring out from its head so the new slot goes at the back.
        std::vector<sl::Ref<sl::GameObject>> grown;
        grown.reserve(slots_.size() + 1);
        for (size_t i = 0; i < count_; ++i) grown.push_back(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(grown);
        head_ = 0;
        slots_.emplace_back();
    }
    // The back wraps round: with 4 slots, head 3 and count 2, the object goes to slot (3 + 2) % 4
    // = 1.
    slots_[(head_ + count_) % slots_.size()] = object;
    ++count_;
}

// Null means an empty queue or a front reference that resolves to nothing; in the second case the
// entry has still been removed.
sl::GameObject* PooledQueue::dequeue() {
    if (count_ == 0) return nullptr;
    sl::GameObject* front = slots_[head_].get();
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return front;
}

// Counts from the front, so k = 0 is the next object dequeue would return. Nothing is removed.
sl::GameObject* PooledQueue::peek(size_t k) const {
    if (k >= count_) return nullptr;
    return slots_[(head_ + k) % slots_.size()].get();
}

// ---- the pools -------------------------------------------------------------------

namespace {

// Where each record keeps its queue, template and size: the three authored
// field names and the members behind them, one row per record type.
template <class Record>
struct PoolFields;

// Member pointers as template arguments bind each accessor to its field at compile time. The const
// overloads serve the codec's save, which only has a const record.
template <class Record, PooledQueue Record::*Queue, std::string Record::*Prefab, int Record::*Size>
struct PoolRow {
    static PooledQueue& q(Record& r) { return r.*Queue; }
    static const PooledQueue& q(const Record& r) { return r.*Queue; }
    static std::string& p(Record& r) { return r.*Prefab; }
    static const std::string& p(const Record& r) { return r.*Prefab; }
    static int& n(Record& r) { return r.*Size; }
    static int n(const Record& r) { return r.*Size; }
};

template <>
struct PoolFields<PlayerPool> : PoolRow<PlayerPool, &PlayerPool::playerpooledObjects, &PlayerPool::playerobjectPrefab,
                                        &PlayerPool::playerpoolSize> {
    // These strings are the JSON keys that the codec writes and compares, so changing one changes
    // the saved format.
    static constexpr const char* queue = "playerpooledObjects";
    static constexpr const char* prefab = "playerobjectPrefab";
    static constexpr const char* size = "playerpoolSize";
};
template <>
struct PoolFields<EnemyPool>
    : PoolRow<EnemyPool, &EnemyPool::enemypooledObjects, &EnemyPool::enemyobjectPrefab, &EnemyPool::enemypoolSize> {
    static constexpr const char* queue = "enemypooledObjects";
    static constexpr const char* prefab = "enemyobjectPrefab";
    static constexpr const char* size = "enemypoolSize";
};
template <>
struct PoolFields<SpecialEnemyPool>
    : PoolRow<SpecialEnemyPool, &SpecialEnemyPool::specialenemypooledObjects,
              &SpecialEnemyPool::specialenemyobjectPrefab, &SpecialEnemyPool::specialenemypoolSize> {
    static constexpr const char* queue = "specialenemypooledObjects";
    static constexpr const char* prefab = "specialenemyobjectPrefab";
    static constexpr const char* size = "specialenemypoolSize";
};

template <class Record>
void fill(std::vector<Record>& records, sl::Scene& scene) {
    using F = PoolFields<Record>;
    for (Record& r : records) {
        PooledQueue& queue = F::q(r);
        // Starts from empty, so a record skipped below for its size or template keeps an empty
        // queue and take returns null for it.
        queue = PooledQueue{};
        const int size = F::n(r);
        if (size <= 0) continue;
        auto tpl = sl::Assets::loadTemplate(F::p(r));
        if (!tpl) continue;  // the loader has named the bad address
        queue.reserve(size_t(size));
        for (int i = 0; i < size; ++i) {
            sl::GameObject* copy = tpl->instantiate(scene);
            // Copies already made stay queued, leaving this record with a smaller pool than its
            // size asks for.
            if (!copy) break;
            copy->setActive(false);
            queue.enqueue(copy);
        }
    }
}

template <class Record>
sl::GameObject* take(std::vector<Record>& records, int objectType) {
    // objectType is an index into the records: with 2 records, 0 and 1 are valid and other values
    // give null.
    if (objectType < 0 || size_t(objectType) >= records.size()) return nullptr;
    PooledQueue& queue = PoolFields<Record>::q(records[size_t(objectType)]);
    sl::GameObject* copy = queue.dequeue();
    if (!copy) return nullptr;
    copy->setActive(true);
    // Requeued at once, while in use, so callers never hand copies back to the queue. The dequeue
    // above freed a slot, so the ring doesn't grow here.
    queue.enqueue(copy);
    return copy;
}

}  // namespace
}  // namespace game

// A record reads and writes as a JSON object under its own field names. The
// queue is run-time state: written for the dump, ignored when read.
template <class Record>
struct PoolRecordCodec {
    using F = game::PoolFields<Record>;
    static std::string type() { return "pool"; }
    static sl::Json save(const Record& r) {
        sl::Json copies = sl::Json::array();
        const game::PooledQueue& q = F::q(r);
        // Walks from front to back, so the dump lists the copy due out next first.
        for (size_t i = 0; i < q.size(); ++i)
            copies.push_back(sl::FieldCodec<sl::Ref<sl::GameObject>>::save(sl::Ref<sl::GameObject>(q.peek(i))));
        return {{F::queue, copies}, {F::prefab, F::p(r)}, {F::size, F::n(r)}};
    }
    // Keys missing from the object leave their fields unchanged. An unknown key or bad value stops
    // the load with an error, but fields read before it keep their new values.
    static bool load(Record& r, const sl::Json& j, const sl::RefContext& ctx, std::string& err) {
        if (!j.is_object()) {
            err = "expected an object";
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == F::prefab) {
                if (!sl::FieldCodec<std::string>::load(F::p(r), *it, ctx, err)) return false;
            } else if (key == F::size) {
                if (!sl::FieldCodec<int>::load(F::n(r), *it, ctx, err)) return false;
            } else if (key != F::queue) {
                err = "unknown pool field '" + key + "'";
                return false;
            }
        }
        return true;
    }
};
// The specialisations stand outside namespace game because they belong to a template in sl, and
// ahead of the registration because they must be declared before anything instantiates them.
template <>
struct sl::FieldCodec<game::PlayerPool> : PoolRecordCodec<game::PlayerPool> {};
template <>
struct sl::FieldCodec<game::EnemyPool> : PoolRecordCodec<game::EnemyPool> {};
template <>
struct sl::FieldCodec<game::SpecialEnemyPool> : PoolRecordCodec<game::SpecialEnemyPool> {};

namespace game {

SL_REGISTER(Objectpool) {
    c.field("playerpools", &Objectpool::playerpools);
    c.field("enemypools", &Objectpool::enemypools);
    c.field("specialenemypools", &Objectpool::specialenemypools);
    c.op("GetPooledObjectPlayer", &Objectpool::GetPooledObjectPlayer);
    c.op("GetPooledObjectEnemy", &Objectpool::GetPooledObjectEnemy);
    c.op("GetPooledObjectSpecialEnemy", &Objectpool::GetPooledObjectSpecialEnemy);
}

// Until this has run the queues hold no copies from fill. The copies are created in the scene that
// owns this component's object.
void Objectpool::awake() {
    sl::Scene& scene = gameObject().scene();
    fill(enemypools, scene);
    fill(specialenemypools, scene);
    fill(playerpools, scene);
}

sl::GameObject* Objectpool::GetPooledObjectPlayer(int objectType) { return take(playerpools, objectType); }
sl::GameObject* Objectpool::GetPooledObjectEnemy(int objectType) { return take(enemypools, objectType); }
sl::GameObject* Objectpool::GetPooledObjectSpecialEnemy(int objectType) { return take(specialenemypools, objectType); }

}  // namespace game
