#pragma once

#include <functional>
#include <memory>
#include <utility>

// A window built the first time it is asked for, and kept from then on to the end of the run:
// the start pays nothing for it, and what the user leaves in it (a tab, a column width, the
// window's place) stays as with a window built at start. Built with the texts in use at that
// moment, it needs no language change applied before.
template <class Window>
class Built_On_Demand
{
public:
    explicit Built_On_Demand(std::function<std::unique_ptr<Window>()> build) : build_(std::move(build)) {}

    Window &Get()
    {
        if (!window_)
            window_ = build_();
        return *window_;
    }
    // Null until the window has been built.
    Window *If_Built() const { return window_.get(); }

private:
    std::function<std::unique_ptr<Window>()> build_;
    std::unique_ptr<Window> window_;
};
