// Captures what a piece of code writes to standard error (or standard output) while it runs.
#pragma once

#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace testimg {

template <typename Fn>
auto captureStderr(Fn&& fn, std::string& text)
{
    struct Capture {
        std::string& text;
        explicit Capture(std::string& t) : text(t) { testing::internal::CaptureStderr(); }
        ~Capture() { text = testing::internal::GetCapturedStderr(); }
    } capture(text);
    return std::forward<Fn>(fn)();
}

template <typename Fn>
auto captureStdout(Fn&& fn, std::string& text)
{
    struct Capture {
        std::string& text;
        explicit Capture(std::string& t) : text(t) { testing::internal::CaptureStdout(); }
        ~Capture() { text = testing::internal::GetCapturedStdout(); }
    } capture(text);
    return std::forward<Fn>(fn)();
}

} // namespace testimg
