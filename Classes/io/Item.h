#pragma once

#include <string>

/// One level of one upgrade type: its price in coins, its type (0 Kick
/// Strength, 1 Ball Size, 2 Ball Bounce, 3 Slower Red Line Descent), its
/// position in the type's ladder and the name the shop shows.
class Item {
public:
    virtual int getPrice() const { return price_; }
    virtual void setPrice(int price) { price_ = price; }
    virtual int getType() const { return type_; }
    virtual void setType(int type) { type_ = type; }
    virtual int getLevel() const { return level_; }
    virtual void setLevel(int level) { level_ = level; }
    virtual std::string getDescription() const { return description_; }
    virtual void setDescription(std::string description) { description_ = std::move(description); }

protected:
    // Items are deleted through the type that owns them, never through Item.
    ~Item() = default;

private:
    int price_ = 0;
    int type_ = 0;
    int level_ = 0;
    std::string description_;
};
