/*
 * Recycles play items through three retained arrays used as stacks, one for each kind. A node
 * handed back is sorted by its dynamic type, pushed on its stack and detached from its parent; a
 * later request pops the newest spare or builds a new item when the stack is empty. Items can also
 * be made ahead of need, so that play starts with spares.
 */
#include "Classes/play/NodePool.h"

#include <new>

#include "Classes/play/BombItem.h"
#include "Classes/play/CoinItem.h"
#include "Classes/play/TimeItem.h"
#include "engine/base/Array.h"

namespace {

// Takes the last spare out of `spares` (handing it back autoreleased), or
// makes a new one.
template <class T>
T* takeOrCreate(engine::Array* spares) {
    // T::create() can fail, so callers may get null here.
    if (spares->count() == 0) return T::create();
    T* item = static_cast<T*>(spares->lastObject());
    // The array may hold the last reference, so the item is retained before it leaves the array;
    // the autorelease then balances this retain and leaves the caller a temporary reference.
    item->retain();
    spares->removeLastObject();
    item->autorelease();
    return item;
}

template <class T>
void makeSpares(engine::Array* spares, int count) {
    // Items that cannot be created are skipped, so fewer than `count` may be added. The new ones
    // come on top of existing spares: 3 spares and a count of 5 end at 8 at most.
    for (int i = 0; i < count; ++i)
        if (T* item = T::create()) spares->addObject(item);
}

}  // namespace

NodePool* NodePool::create() {
    NodePool* pool = new (std::nothrow) NodePool();
    if (pool && pool->init()) {
        pool->autorelease();
        return pool;
    }
    delete pool;
    return nullptr;
}

NodePool::~NodePool() {
    engine::releaseAndNull(coins_);
    engine::releaseAndNull(bombs_);
    engine::releaseAndNull(timeItems_);
}

bool NodePool::init() {
    // The arrays must exist before an item is added or taken, since those methods use them
    // unchecked.
    engine::assignRetained(coins_, engine::Array::create());
    engine::assignRetained(bombs_, engine::Array::create());
    engine::assignRetained(timeItems_, engine::Array::create());
    return true;
}

void NodePool::addCoinItem(CoinItem* item) { coins_->addObject(item); }
void NodePool::addBombItem(BombItem* item) { bombs_->addObject(item); }
void NodePool::addTimeItem(TimeItem* item) { timeItems_->addObject(item); }

void NodePool::addNode(engine::Node* node) {
    if (!node) return;
    // Kept first, so that leaving the parent does not free the node.
    if (auto* coin = dynamic_cast<CoinItem*>(node))
        addCoinItem(coin);
    else if (auto* bomb = dynamic_cast<BombItem*>(node))
        addBombItem(bomb);
    else if (auto* clock = dynamic_cast<TimeItem*>(node))
        addTimeItem(clock);
    node->removeFromParentAndCleanup(true);
}

CoinItem* NodePool::createCoinItem() { return takeOrCreate<CoinItem>(coins_); }
BombItem* NodePool::createBombItem() { return takeOrCreate<BombItem>(bombs_); }
TimeItem* NodePool::createTimeItem() { return takeOrCreate<TimeItem>(timeItems_); }

void NodePool::createCoinItems(int count) { makeSpares<CoinItem>(coins_, count); }
void NodePool::createBombItems(int count) { makeSpares<BombItem>(bombs_, count); }
void NodePool::createTimeItems(int count) { makeSpares<TimeItem>(timeItems_, count); }

size_t NodePool::spareCoins() const { return coins_->count(); }
size_t NodePool::spareBombs() const { return bombs_->count(); }
size_t NodePool::spareTimeItems() const { return timeItems_->count(); }
