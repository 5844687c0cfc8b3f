/*
 * Builds a text from a printf-like format and a list of typed arguments. FormatText scans the
 * format once, parses each specification into a CFormatField and hands the next argument to the
 * appender for its kind. The appenders turn the value into a body, and Pad alone applies the
 * width. Numbers go through std::to_chars, so no locale can change the decimal point.
 */
#include "base/format.h"

#include <charconv>
#include <cmath>

#include "platform/cp1252.h"

namespace {

// A precision of -1 means that the format gave none: reals then get 6 decimals and texts are not
// cut.
struct CFormatField {
    bool left = false;
    bool zero = false;
    size_t width = 0;
    int precision = -1;
};

// bodyWidth comes apart from body because a UTF-8 text can hold more bytes than characters. Width
// 6 with the zero flag turns "-42" into "-00042"; the left flag wins over zero.
void Pad(std::string& out, std::string_view body, size_t bodyWidth, const CFormatField& field, bool zeroAllowed) {
    if (bodyWidth >= field.width) {
        out.append(body);
        return;
    }
    const size_t fill = field.width - bodyWidth;
    if (field.left) {
        out.append(body);
        out.append(fill, ' ');
    } else if (field.zero && zeroAllowed) {
        // Zeros go after the sign.
        size_t sign = !body.empty() && (body[0] == '-' || body[0] == '+') ? 1 : 0;
        out.append(body.substr(0, sign));
        out.append(fill, '0');
        out.append(body.substr(sign));
    } else {
        out.append(fill, ' ');
        out.append(body);
    }
}

void AppendInteger(std::string& out, int64_t v, const CFormatField& field) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    const std::string_view body(buf, static_cast<size_t>(res.ptr - buf));
    Pad(out, body, body.size(), field, true);
}

void AppendReal(std::string& out, double v, const CFormatField& field) {
    std::string body;
    if (std::isnan(v)) {
        body = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        body = v < 0 ? "-inf" : "inf";
    } else {
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed,
                                       field.precision < 0 ? 6 : field.precision);
        body.assign(buf, res.ptr);
    }
    // Infinities and NaN are filled with spaces even under the "0" flag.
    Pad(out, body, body.size(), field, std::isfinite(v));
}

void AppendText(std::string& out, std::string_view v, const CFormatField& field) {
    // Declared outside the if because v becomes a view into it and must stay valid until Pad has
    // run.
    std::string cut;
    if (field.precision >= 0) {
        cut = cp1252::Left(v, static_cast<size_t>(field.precision));
        v = cut;
    }
    Pad(out, v, cp1252::Length(v), field, false);
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<CFormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    auto arg = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        CFormatField field;
        size_t j = i + 1;
        for (; j < format.size() && (format[j] == '-' || format[j] == '0'); ++j) {
            if (format[j] == '-') field.left = true;
            else field.zero = true;
        }
        for (; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j)
            field.width = field.width * 10 + static_cast<size_t>(format[j] - '0');
        if (j < format.size() && format[j] == '.') {
            field.precision = 0;
            for (++j; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j)
                field.precision = field.precision * 10 + (format[j] - '0');
        }
        // A specification cut short by the end of the format, such as a last "%5", prints nothing.
        if (j >= format.size()) break;
        i = j;
        const char conv = format[j];
        if (conv == '%') {
            out.push_back('%');
            continue;
        }
        if (arg == args.end()) continue;
        // The argument is used up even when its kind does not match or the letter is unknown, so
        // the later specifications keep their own arguments.
        const CFormatArg& a = *arg++;
        switch (conv) {
            case 'i':
            case 'd':
                if (a.m_kind == CFormatArg::Kind::Integer) AppendInteger(out, a.m_integer, field);
                break;
            case 'u':
                // The cast to 32 bits makes -1 print as 4294967295.
                if (a.m_kind == CFormatArg::Kind::Integer)
                    AppendInteger(out, static_cast<int64_t>(static_cast<uint32_t>(a.m_integer)), field);
                break;
            case 'f':
                if (a.m_kind == CFormatArg::Kind::Real) AppendReal(out, a.m_real, field);
                break;
            case 's':
                if (a.m_kind == CFormatArg::Kind::Text) AppendText(out, a.m_text, field);
                break;
            default:
                break;
        }
    }
    return out;
}
