// A small open-addressing hash map for the contact bookkeeping that runs on
// every step: keys are collider pair keys or contact pointers, values are a
// few plain bytes. One flat array, linear probing and backward-shift erase,
// so finding, adding and removing allocate nothing once it has grown.
// The zero key (0, nullptr) marks a free slot and is never stored.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Physics::Internal {

template <class Key, class Value>
class FlatMap {
  static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>);
  static_assert(std::is_trivially_copyable_v<Value>);

public:
  // Null when absent. Valid until the next insertion or erase.
  Value* Find(Key key) {
    if (m_size == 0) return nullptr;
    for (std::size_t i = Home(key);; i = (i + 1) & m_mask) {
      Slot& slot = m_slots[i];
      if (slot.key == key) return &slot.value;
      if (slot.key == Key{}) return nullptr;
    }
  }

  // The value under key, made value-initialised when absent; the flag says
  // whether it was made.
  std::pair<Value*, bool> Emplace(Key key) {
    if ((m_size + 1) * 4 > m_slots.size() * 3) Grow();
    for (std::size_t i = Home(key);; i = (i + 1) & m_mask) {
      Slot& slot = m_slots[i];
      if (slot.key == key) return {&slot.value, false};
      if (slot.key == Key{}) {
        slot.key = key;
        slot.value = Value{};
        ++m_size;
        return {&slot.value, true};
      }
    }
  }

  bool Erase(Key key) {
    if (m_size == 0) return false;
    std::size_t hole = Home(key);
    for (;; hole = (hole + 1) & m_mask) {
      if (m_slots[hole].key == key) break;
      if (m_slots[hole].key == Key{}) return false;
    }
    // Pull later entries of the run back over the hole, so lookups never
    // meet a gap before their key.
    for (std::size_t next = (hole + 1) & m_mask;; next = (next + 1) & m_mask) {
      const Slot& slot = m_slots[next];
      if (slot.key == Key{}) break;
      const std::size_t home = Home(slot.key);
      // Movable when its home does not lie in (hole, next], cyclically.
      const bool movable = hole <= next ? (home <= hole || home > next) : (home <= hole && home > next);
      if (movable) {
        m_slots[hole] = slot;
        hole = next;
      }
    }
    m_slots[hole].key = Key{};
    --m_size;
    return true;
  }

  void Clear() {
    if (m_size == 0) return;
    for (Slot& slot : m_slots) slot.key = Key{};
    m_size = 0;
  }

  bool Empty() const { return m_size == 0; }
  std::size_t Size() const { return m_size; }

private:
  struct Slot {
    Key key{};
    Value value{};
  };

  std::size_t Home(Key key) const {
    std::uint64_t bits = 0;
    if constexpr (std::is_pointer_v<Key>) {
      bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    } else {
      bits = static_cast<std::uint64_t>(key);
    }
    // Fibonacci hashing: the high bits of the product mix every input bit.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
  }

  void Grow() {
    std::vector<Slot> old = std::move(m_slots);
    const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
    m_slots.assign(capacity, Slot{});
    m_mask = capacity - 1;
    m_shift = 64 - std::countr_zero(capacity);
    m_size = 0;
    for (const Slot& slot : old) {
      if (slot.key != Key{}) *Emplace(slot.key).first = slot.value;
    }
  }

  std::vector<Slot> m_slots;
  std::size_t m_mask = 0;
  int m_shift = 64;
  std::size_t m_size = 0;
};

}  // namespace Platform::Physics::Internal
