// Conventional memory: the PC's first 640 KB, the only place where a controller can reach our data.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "platform/types.h"

namespace platform {

// The linear address of something in conventional memory; 0 for a null pointer.
u32 get_phy_addr(const void* pointer);

// Real-mode access to a linear address below 1 MB, such as an adapter's memory window.
u8 peek8(u32 address);
void poke8(u32 address, u8 value);

// The raw services, for the owners below. Memory comes zeroed.
void* allocate(std::size_t bytes);  // null when the heap has no room
void release(void* block);
void* reserve(std::size_t bytes);  // for the rest of the run

struct Release {
    void operator()(void* block) const { release(block); }
};

template <typename T>
concept PlainRecord = std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>;

// A zeroed record on the heap; null when there was no room.
template <PlainRecord T>
using DosPtr = std::unique_ptr<T, Release>;

template <PlainRecord T>
[[nodiscard]] DosPtr<T> allocate_record() {
    void* const block = allocate(sizeof(T));
    return DosPtr<T>{block ? new (block) T{} : nullptr};
}

// Zeroed bytes on the heap; false when there was no room.
class DosBuffer {
public:
    DosBuffer() = default;
    explicit DosBuffer(std::size_t bytes) : block_{static_cast<u8*>(allocate(bytes))}, size_{bytes} {}

    explicit operator bool() const { return block_ != nullptr; }
    u8* data() const { return block_.get(); }
    std::size_t size() const { return block_ ? size_ : 0; }
    std::span<u8> bytes() const { return {data(), size()}; }

private:
    std::unique_ptr<u8, Release> block_;
    std::size_t size_ = 0;
};

// A global that a controller reads or writes. It is part of the program's image, so it cannot fail
// to be there, and it starts zeroed.
template <PlainRecord T>
class Resident {
public:
    constexpr Resident() = default;
    Resident(const Resident&) = delete;
    Resident& operator=(const Resident&) = delete;

    T* get() {
        if (!record_) [[unlikely]]
            place();
        return record_;
    }
    T& operator*() { return *get(); }
    T* operator->() { return get(); }
    u32 address() { return get_phy_addr(get()); }

private:
    void place() { record_ = new (reserve(sizeof(T))) T{}; }

    T* record_ = nullptr;
};

}  // namespace platform
