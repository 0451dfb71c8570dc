/*
 * Builds the head that goes before an answer's body, and writes and reads the one date form HTTP
 * uses. responseHead writes, in order: the status line with its reason phrase, Date, the
 * response's own fields, Content-Length for statuses that carry a body, and "Connection: close"
 * when the connection ends. The day and month names come from the fixed English tables below, not
 * from the locale.
 */
#include "app/web/HttpResponse.h"

#include <array>
#include <cstdio>

namespace app {

namespace {

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The number of `digits` decimal digits at `text`, or -1.
int readNumber(std::string_view text, std::size_t digits)
{
    // Reads exactly `digits` characters. A non-digit or too short text gives -1, which the range
    // checks in parseHttpDate then refuse.
    if (text.size() < digits)
        return -1;
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

void HttpResponse::setHeader(std::string name, std::string value)
{
    // The first field with the same name, letter case aside, gets the new value, so repeated calls
    // never make duplicates. A new name is appended, keeping the order in which fields were first
    // set.
    for (HttpHeader& h : headers) {
        if (equalsIgnoringCase(h.name, name)) {
            h.value = std::move(value);
            return;
        }
    }
    headers.push_back({std::move(name), std::move(value)});
}

std::optional<std::string_view> HttpResponse::header(std::string_view name) const
{
    for (const HttpHeader& h : headers) {
        if (equalsIgnoringCase(h.name, name))
            return std::string_view(h.value);
    }
    return std::nullopt;
}

std::string_view statusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

bool statusHasBody(int status)
{
    // 1xx, 204 and 304 carry no body. For them responseHead writes no Content-Length, and
    // takeRequest sends no body.
    return status >= 200 && status != 204 && status != 304;
}

std::string responseHead(const HttpResponse& response, bool keepAlive, std::time_t now)
{
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " ";
    head += statusText(response.status);
    head += "\r\nDate: " + httpDate(now) + "\r\n";
    for (const HttpHeader& h : response.headers)
        head += h.name + ": " + h.value + "\r\n";
    if (statusHasBody(response.status))
        head += "Content-Length: " + std::to_string(response.bodySize()) + "\r\n";
    if (!keepAlive)
        head += "Connection: close\r\n";
    return head + "\r\n";
}

std::string httpDate(std::time_t time)
{
    std::tm utc{};
    // gmtime_r breaks the time into UTC fields. tm_wday (0..6) and tm_mon (0..11) index the name
    // tables through at(), which checks the range.
    gmtime_r(&time, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                  kDays.at(static_cast<std::size_t>(utc.tm_wday)).data(), utc.tm_mday,
                  kMonths.at(static_cast<std::size_t>(utc.tm_mon)).data(), utc.tm_year + 1900, utc.tm_hour,
                  utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<std::time_t> parseHttpDate(std::string_view text)
{
    // "Sun, 06 Nov 1994 08:49:37 GMT": 29 characters at fixed places.
    constexpr std::size_t kLength = 29;
    // All 29 characters must have their separators in place: ", " at 3, spaces at 7, 11 and 16,
    // colons at 19 and 22, and " GMT" at 25. The day name itself is not checked.
    if (text.size() != kLength || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    int month = -1;
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        if (text.substr(8, 3) == kMonths[m])
            month = static_cast<int>(m);
    }
    const int day = readNumber(text.substr(5), 2);
    const int year = readNumber(text.substr(12), 4);
    const int hour = readNumber(text.substr(17), 2);
    const int minute = readNumber(text.substr(20), 2);
    const int second = readNumber(text.substr(23), 2);
    // Years before 1970 are refused, and a second of 60 is allowed.
    if (month < 0 || day < 1 || day > 31 || year < 1970 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return std::nullopt;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm reads the fields as UTC, the reverse of httpDate. "Sun, 06 Nov 1994 08:49:37 GMT"
    // gives 784111777.
    return timegm(&utc);
}

} // namespace app
