// Base of scene objects and components, and the weak handle that tells
// whether the object it names has been destroyed.
//
// Every live object holds one place in the world's slot table: {object,
// generation}. Destroying the object empties its place and bumps the
// generation, so a handle, which keeps the place and the generation it saw,
// reads as destroyed from then on, also after the place is given to a new
// object. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Engine {

class Object;

// The world's table of live objects. Places are reused, newest freed first.
class ObjectSlots {
public:
  static bool IsLive(std::uint32_t index, std::uint32_t generation) {
    const Table& table = Get();
    return index < table.slots.size() && table.slots[index].generation == generation &&
           table.slots[index].object != nullptr;
  }
  // Places in use and places in the table (tests).
  static std::size_t LiveCount() { return Get().slots.size() - Get().free.size(); }
  static std::size_t Capacity() { return Get().slots.size(); }

private:
  friend class Object;
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
  };
  // Never destroyed: objects that outlive static destruction (process-wide
  // singletons) still give their place back.
  static Table& Get() {
    static Table* const table = new Table();
    return *table;
  }
  static std::uint32_t Acquire(Object& object, std::uint32_t& generation) {
    Table& table = Get();
    std::uint32_t index = 0;
    if (table.free.empty()) {
      index = static_cast<std::uint32_t>(table.slots.size());
      table.slots.push_back({});
    } else {
      index = table.free.back();
      table.free.pop_back();
    }
    table.slots[index].object = &object;
    generation = table.slots[index].generation;
    return index;
  }
  static void Release(std::uint32_t index) {
    Table& table = Get();
    table.slots[index].object = nullptr;
    ++table.slots[index].generation;
    table.free.push_back(index);
  }
};

class Object {
public:
  Object() : slot_(ObjectSlots::Acquire(*this, generation_)) {}
  virtual ~Object() { ObjectSlots::Release(slot_); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The object's place in the world's slot table and that place's generation
  // while the object lives.
  std::uint32_t SlotIndex() const { return slot_; }
  std::uint32_t SlotGeneration() const { return generation_; }

private:
  std::uint32_t generation_ = 0;
  std::uint32_t slot_;
};

// A reference that survives its object: Get() gives null and IsDestroyed()
// true once the object has been destroyed. Copying it copies three words.
template <class T>
class Handle {
public:
  Handle() = default;
  Handle(T* object)  // NOLINT: implicit by design
      : object_(object), index_(object ? object->SlotIndex() : 0), generation_(object ? object->SlotGeneration() : 0) {}

  T* Get() const { return object_ && ObjectSlots::IsLive(index_, generation_) ? object_ : nullptr; }
  // True for a handle whose object is gone, and for an empty handle.
  bool IsDestroyed() const { return Get() == nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  template <class U>
  Handle<U> As() const { return Handle<U>(dynamic_cast<U*>(Get())); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
  T* object_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace Platform::Engine
