#pragma once

#include "engine/base/Ref.h"

namespace engine {
class Array;
class Node;
}
class CoinItem;
class BombItem;
class TimeItem;

/// Spare coins, bombs and clocks, so that play recycles items instead of
/// making them. Taking from an empty kind makes a new item; items come back
/// through `addNode` when the game screen destroys their bodies. Last in,
/// first out. The arrays hold a reference to each spare item. Main thread.
class NodePool : public engine::Ref {
public:
    static NodePool* create();
    ~NodePool() override;

    virtual bool init();
    virtual void addCoinItem(CoinItem* item);
    virtual void addBombItem(BombItem* item);
    virtual void addTimeItem(TimeItem* item);
    /// Keeps a coin, bomb or clock as a spare (tested in that order), then
    /// removes the node from its parent with clean-up; any other node is only
    /// removed from its parent.
    virtual void addNode(engine::Node* node);
    /// A spare item taken out of the pool, or a new one; autoreleased, so the
    /// caller's parent node is what holds it.
    virtual CoinItem* createCoinItem();
    virtual BombItem* createBombItem();
    virtual TimeItem* createTimeItem();
    /// Makes `count` new items of the kind and keeps them as spares.
    virtual void createCoinItems(int count);
    virtual void createBombItems(int count);
    virtual void createTimeItems(int count);

    /// Spares of each kind (for tests and the benchmark).
    size_t spareCoins() const;
    size_t spareBombs() const;
    size_t spareTimeItems() const;

private:
    engine::Array* coins_ = nullptr;
    engine::Array* bombs_ = nullptr;
    engine::Array* timeItems_ = nullptr;
};
