#pragma once

#include <cstdint>
#include <functional>

namespace qx {

// A window handle: slot index and generation. A handle whose window is gone stays stale
// forever (the generation never comes back), so using it is a checked error.
struct HWND {
    std::uint32_t Value = 0;
    explicit operator bool() const { return Value != 0; }
    friend bool operator==(HWND, HWND) = default;
};

inline constexpr HWND NullWnd{};

} // namespace qx

template <> struct std::hash<qx::HWND> {
    std::size_t operator()(qx::HWND h) const noexcept {
        return std::hash<std::uint32_t>()(h.Value);
    }
};
