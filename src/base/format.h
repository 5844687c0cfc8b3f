#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument of FormatText: an integer, a real or a text.
class CFormatArg {
public:
    CFormatArg(int v) : m_kind(Kind::Integer), m_integer(v) {}
    CFormatArg(int64_t v) : m_kind(Kind::Integer), m_integer(v) {}
    CFormatArg(uint32_t v) : m_kind(Kind::Integer), m_integer(v) {}
    CFormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
    CFormatArg(const char* v) : m_kind(Kind::Text), m_text(v) {}
    CFormatArg(std::string_view v) : m_kind(Kind::Text), m_text(v) {}
    CFormatArg(const std::string& v) : m_kind(Kind::Text), m_text(v) {}

    enum class Kind { Integer, Real, Text };
    Kind m_kind;
    int64_t m_integer = 0;
    double m_real = 0;
    std::string_view m_text;
};

// printf's rules for %i %d %u %f %s %% with the flags "-" and "0", a width and a precision,
// but reals always with a point whatever the locale, and widths and precisions of texts
// counted in code page 1252 characters. A missing or mismatched argument prints nothing.
std::string FormatText(std::string_view format, std::initializer_list<CFormatArg> args);
