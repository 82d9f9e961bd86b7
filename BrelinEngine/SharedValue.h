#pragma once

#include <memory>
#include <utility>

namespace brelin {

// A value that copies share until one of them is changed: a configuration holding the user's long
// lists is copied in constant time. Equal when it is the same value or compares equal.
template <typename T> class SharedValue {
public:
    SharedValue() : value_(empty()) {}
    SharedValue(T value) : value_(std::make_shared<T>(std::move(value))) {}

    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    // The value to change in place; copied first when other holders share it.
    T& edit() {
        if (value_.use_count() != 1)
            value_ = std::make_shared<T>(*value_);
        return *value_;
    }

    bool operator==(const SharedValue& other) const {
        return value_ == other.value_ || *value_ == *other.value_;
    }

private:
    static const std::shared_ptr<T>& empty() {
        static const std::shared_ptr<T> value = std::make_shared<T>();
        return value;
    }

    std::shared_ptr<T> value_;
};

} // namespace brelin
