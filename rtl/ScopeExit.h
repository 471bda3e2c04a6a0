#pragma once

#include <utility>

namespace qx {

// Runs a function when the scope ends, also by an exception: the try/finally of one line,
//   auto reset = OnScopeExit([&] { FPainting = false; });
// for the undo that has no guard class of its own (TDcGuard, TCanvasBinding, ...).
template <class F> class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F f) : FAction(std::move(f)) {}
    ~ScopeExit() { FAction(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F FAction;
};

template <class F> [[nodiscard]] ScopeExit<F> OnScopeExit(F f) {
    return ScopeExit<F>(std::move(f));
}

} // namespace qx
