// The warnings of one rendering: each different text once, in the order they were first given,
// passed on to a sink (the command line prints them) as they come.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace render {

class Warnings {
public:
    using Sink = std::function<void(const std::string&)>;

    explicit Warnings(Sink sink = {}) : sink_(std::move(sink)) {}

    void add(const std::string& text)
    {
        if (!seen_.insert(text).second)
            return;
        list_.push_back(text);
        if (sink_)
            sink_(text);
    }
    const std::vector<std::string>& list() const { return list_; }

private:
    Sink sink_;
    std::set<std::string> seen_;
    std::vector<std::string> list_;
};

} // namespace render
