#pragma once

#include "Classes/screens/Function.h"

/// One piece of a `SequenceFunction`: a function (owned) and the argument
/// from which it applies.
template <class R, class A>
class SequenceMember {
public:
    SequenceMember(Function<R, A>* function, A start) : function_(function), start_(start) {}
    virtual ~SequenceMember() { delete function_; }
    SequenceMember(const SequenceMember&) = delete;
    SequenceMember& operator=(const SequenceMember&) = delete;

    Function<R, A>* getFunction() const { return function_; }
    A getStart() const { return start_; }

private:
    Function<R, A>* function_;
    A start_;
};
