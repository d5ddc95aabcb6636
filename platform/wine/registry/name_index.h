// An index of named things (the subkeys or the values of a key) by their name without
// regard to case, so that a key with many of them finds one without a walk over all.
// Open addressing over a table at most three quarters full. A slot holds the thing's place
// in its owner's list and 32 bits of the name's hash, so that a probe compares names only
// when those agree, and growing the table touches no names.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/wine/registry/text.h"

namespace plat::reg {

// A key with at least this many subkeys (or values) looks them up by other means than a
// walk over all of them.
inline constexpr std::size_t kIndexedFrom = 8;

template <class Item>  // Item has a std::u16string name
class NameIndex {
public:
    using Items = std::vector<std::unique_ptr<Item>>;

    Item* Find(const Items& items, std::u16string_view name) const {
        if (slots_.empty()) return nullptr;
        const std::uint32_t tag = Tag(name);
        for (std::size_t i = tag & Mask();; i = (i + 1) & Mask()) {
            const Slot slot = slots_[i];
            if (!slot.place) return nullptr;
            if (slot.tag == tag && EqualNoCase(items[slot.place - 1]->name, name)) return items[slot.place - 1].get();
        }
    }

    // Takes in items[position], whose name is not in the index yet.
    void Add(const Items& items, std::size_t position) {
        if ((count_ + 1) * 4 > slots_.size() * 3) Grow();
        Place({static_cast<std::uint32_t>(position + 1), Tag(items[position]->name)});
        ++count_;
    }

    // Lets go of the last of items, before it leaves the list. Other places would change
    // with it: false then, and the index must be rebuilt once the item has left.
    bool RemoveLast(const Items& items, std::size_t position) {
        if (position + 1 != items.size()) return false;
        std::size_t hole = Tag(items[position]->name) & Mask();
        while (slots_[hole].place != position + 1) hole = (hole + 1) & Mask();
        slots_[hole] = {};
        --count_;
        // Moves back each later slot of the run whose home is not between the hole and it.
        for (std::size_t i = (hole + 1) & Mask(); slots_[i].place; i = (i + 1) & Mask()) {
            const std::size_t home = slots_[i].tag & Mask();
            const bool stays = hole < i ? (home > hole && home <= i) : (home > hole || home <= i);
            if (stays) continue;
            slots_[hole] = slots_[i];
            slots_[i] = {};
            hole = i;
        }
        return true;
    }

    void Rebuild(const Items& items) {
        Clear();
        for (std::size_t i = 0; i < items.size(); ++i) Add(items, i);
    }

    void Clear() {
        slots_ = {};
        count_ = 0;
    }

private:
    struct Slot {
        std::uint32_t place = 0;  // position + 1; 0: empty
        std::uint32_t tag = 0;
    };

    static std::uint32_t Tag(std::u16string_view name) { return static_cast<std::uint32_t>(HashNoCase(name)); }
    std::size_t Mask() const { return slots_.size() - 1; }

    void Place(Slot slot) {
        std::size_t i = slot.tag & Mask();
        while (slots_[i].place) i = (i + 1) & Mask();
        slots_[i] = slot;
    }

    void Grow() {
        std::vector<Slot> old(slots_.empty() ? 2 * kIndexedFrom : 2 * slots_.size());
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.place) Place(slot);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

}  // namespace plat::reg
