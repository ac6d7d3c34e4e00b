#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pombel {

// Text fields of a web form, sent in the order they were added as
// application/x-www-form-urlencoded: the encoding every form endpoint takes
// and what a browser sends for a form without files. Bytes are escaped as a
// browser does: letters, digits and "*-._" stay, a space becomes "+", every
// other byte (UTF-8 included) becomes %XX.
class WebForm {
public:
    static constexpr std::string_view ContentType = "application/x-www-form-urlencoded";

    WebForm& Add(std::string name, std::string value);
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields; }

    // "name=value&name=value", each part escaped.
    std::string Encode() const;
    static std::string EncodeComponent(std::string_view text);

private:
    std::vector<std::pair<std::string, std::string>> fields;
};

} // namespace pombel
