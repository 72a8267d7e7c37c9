#pragma once

#include <unknwn.h>

#include <utility>

namespace quillon {

// Owns one reference to a COM object and releases it when it goes.
template<typename Interface> class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    explicit ComPtr(Interface* owned) : pointer_(owned) { }
    ComPtr(const ComPtr& other) : pointer_(other.pointer_)
    {
        if (pointer_)
            pointer_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) { }
    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~ComPtr()
    {
        if (pointer_)
            pointer_->Release();
    }

    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // For the out-parameter of a call that hands over a new reference.
    Interface** put()
    {
        *this = ComPtr();
        return &pointer_;
    }

private:
    Interface* pointer_ = nullptr;
};

} // namespace quillon
