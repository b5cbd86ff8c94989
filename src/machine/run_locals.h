// What one run of the show owns in the layers above the machine: the frame clock's count, the
// random generator, the music kit, a scene's particles. Each is made on first use in a run, value-
// initialised as a fresh program's memory would be, and destroyed, last made first, when the run
// ends: no run sees another's state, and nothing outlives the run it belongs to.
#pragma once

#include <memory>
#include <vector>

class RunLocals {
public:
    RunLocals() = default;
    RunLocals(const RunLocals&) = delete;
    RunLocals& operator=(const RunLocals&) = delete;
    ~RunLocals() { clear(); }

    // A handful of kinds, looked up by the address of a tag of their own: no hashing, and
    // nothing allocated after a kind's first use.
    template <class T>
    T& get() {
        for (const Slot& slot : slots_) {
            if (slot.tag == &tag<T>) return *static_cast<T*>(slot.object.get());
        }
        slots_.push_back(
            {&tag<T>, Owned(new T(), [](void* object) { delete static_cast<T*>(object); })});
        return *static_cast<T*>(slots_.back().object.get());
    }

    void clear() {
        while (!slots_.empty()) slots_.pop_back();
    }

private:
    template <class T>
    static constexpr char tag = 0;

    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        const void* tag;
        Owned object;
    };
    std::vector<Slot> slots_;
};
