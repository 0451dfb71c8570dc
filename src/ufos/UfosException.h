// The object stream's one error: a message of at most 199 characters.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace ufos {

class UfosException : public std::exception {
public:
    static constexpr size_t kMaxMessage = 199;

    UfosException() : message_("Unexpected") {}
    explicit UfosException(std::string_view message) { setMessage(message); }

    void setMessage(std::string_view message) { message_.assign(message.substr(0, kMaxMessage)); }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace ufos
