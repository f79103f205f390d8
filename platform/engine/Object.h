// Base of scene objects and components, and the weak handle that tells
// whether the object it names has been destroyed.
#pragma once

#include <memory>

namespace Platform::Engine {

class Object {
public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Shared with every handle to this object; false once it is destroyed.
  std::shared_ptr<const bool> AliveFlag() const { return alive_; }

private:
  std::shared_ptr<bool> alive_;
};

// A reference that survives its object: Get() gives null and IsDestroyed()
// true once the object has been destroyed. Main thread only.
template <class T>
class Handle {
public:
  Handle() = default;
  Handle(T* object) : object_(object), alive_(object ? object->AliveFlag() : nullptr) {}  // NOLINT: implicit by design

  T* Get() const { return alive_ && *alive_ ? object_ : nullptr; }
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
  std::shared_ptr<const bool> alive_;
};

}  // namespace Platform::Engine
