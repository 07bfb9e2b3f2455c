// The projectile pools. Every projectile of a level is copied from its
// template once, when the hub wakes, and then handed out in turn for the
// whole level: nothing is created or destroyed while the level is played.
//
// Each pool is a ring. Taking a copy moves it from the front to the back of
// its queue, so the k-th take returns copy k modulo the pool size, whether or
// not that copy is still flying. The spawner (spawnbullet) is the only caller.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace game {

// A pool's copies in hand-out order. Storage is sized when the pool is
// filled; taking only moves the head, so play never allocates.
class PooledQueue {
public:
    void reserve(size_t n) { slots_.reserve(n); }
    // Adds at the back; only pool filling grows the storage.
    void enqueue(sl::GameObject* object);
    // Removes and returns the front copy; nullptr when empty.
    sl::GameObject* dequeue();
    // The copy `k` places behind the front (0: the next one handed out).
    sl::GameObject* peek(size_t k = 0) const;
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    std::vector<sl::Ref<sl::GameObject>> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

// The three records differ only in their field names, which are authored data.
struct PlayerPool {
    PooledQueue playerpooledObjects;
    std::string playerobjectPrefab;  // template address, e.g. "projectiles/herobullet"
    int playerpoolSize = 0;
};

struct EnemyPool {
    PooledQueue enemypooledObjects;
    std::string enemyobjectPrefab;
    int enemypoolSize = 0;
};

struct SpecialEnemyPool {
    PooledQueue specialenemypooledObjects;
    std::string specialenemyobjectPrefab;
    int specialenemypoolSize = 0;
};

class Objectpool : public sl::Component {
    SL_COMPONENT(Objectpool)
public:
    // Slot 0 of `playerpools` is the hero's bullet, slot 1 its bomb; slot 0 of
    // the others the guards' and the special enemies' bullet.
    std::vector<PlayerPool> playerpools;
    std::vector<EnemyPool> enemypools;
    std::vector<SpecialEnemyPool> specialenemypools;

    // Fills every pool: guards first, then special enemies, then the hero.
    void awake() override;

    // The next copy of pool `objectType`, made active; nullptr for an index
    // outside the array or an empty pool.
    sl::GameObject* GetPooledObjectPlayer(int objectType);
    sl::GameObject* GetPooledObjectEnemy(int objectType);
    sl::GameObject* GetPooledObjectSpecialEnemy(int objectType);
};

}  // namespace game
