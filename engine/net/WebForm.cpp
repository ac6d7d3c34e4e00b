/*
 * Builds a form body by escaping names and values byte by byte and joining them with separators. A
 * '&', '=' or '%' inside a field is escaped, so the separators Encode writes stay unambiguous.
 */
#include "engine/net/WebForm.h"

namespace pombel {

namespace {

bool StaysAsIs(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' ||
           c == '-' || c == '.' || c == '_';
}

} // namespace

WebForm& WebForm::Add(std::string name, std::string value) {
    fields.emplace_back(std::move(name), std::move(value));
    return *this;
}

std::string WebForm::Encode() const {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        // Empty only before the first field, since each field writes at least its '='.
        if (!encoded.empty()) encoded += '&';
        encoded += EncodeComponent(name);
        encoded += '=';
        encoded += EncodeComponent(value);
    }
    return encoded;
}

std::string WebForm::EncodeComponent(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and c >> 4 stays within 0 to
        // 15.
        const auto c = static_cast<unsigned char>(ch);
        if (StaysAsIs(c)) {
            encoded += ch;
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            // High four bits first, then the low four: '&' is 0x26 and becomes "%26".
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

} // namespace pombel
