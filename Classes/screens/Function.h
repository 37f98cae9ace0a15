#pragma once

/// A function from an argument of type A to a result of type R, to be
/// combined into step functions (`ConstFunction`, `SequenceFunction`).
template <class R, class A>
class Function {
public:
    virtual ~Function() = default;
    virtual R getValue(A argument) = 0;
};
