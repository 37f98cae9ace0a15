#pragma once

#include "Classes/screens/Function.h"

/// A function that answers the same value for every argument.
template <class R, class A>
class ConstFunction : public Function<R, A> {
public:
    explicit ConstFunction(R value) : value_(value) {}
    ~ConstFunction() override = default;
    R getValue(A) override { return value_; }

private:
    R value_;
};
