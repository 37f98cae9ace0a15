#pragma once

#include <vector>

#include "Classes/screens/Function.h"
#include "Classes/screens/SequenceMember.h"

/// A piecewise function: each member covers the arguments from its start
/// (inclusive) up to the next member's start (exclusive) and is evaluated at
/// the argument minus its start. Arguments below the first start fall to the
/// first member, the last member covers everything above its start, and an
/// empty sequence answers R(). Owns its members and their functions.
template <class R, class A>
class SequenceFunction : public Function<R, A> {
public:
    SequenceFunction() = default;
    SequenceFunction(const SequenceFunction&) = delete;
    SequenceFunction& operator=(const SequenceFunction&) = delete;
    ~SequenceFunction() override {
        for (SequenceMember<R, A>* member : members_) delete member;
    }

    /// Appends `function` (taken over) from `start`; call with rising starts.
    void add(Function<R, A>* function, A start) {
        members_.push_back(new SequenceMember<R, A>(function, start));
    }

    R getValue(A x) override {
        for (size_t i = 0; i < members_.size(); ++i) {
            bool last = i + 1 == members_.size();
            if (last || members_[i + 1]->getStart() > x)
                return members_[i]->getFunction()->getValue(x - members_[i]->getStart());
        }
        return R();
    }

    size_t size() const { return members_.size(); }

private:
    std::vector<SequenceMember<R, A>*> members_;
};
