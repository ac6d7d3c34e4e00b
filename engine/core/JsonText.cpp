#include "engine/core/JsonText.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace pombel {

namespace {

using nlohmann::json;

// nlohmann's error id for a number that does not fit a double.
constexpr int NumberOverflowId = 406;

// Builds the document like json::parse, but refuses to open a list or an
// object past the depth limit, which stops the parse at once. The parser
// itself keeps its state on the heap, so only our own limit bounds what
// later code has to walk.
class DepthLimitedBuilder final : public json::json_sax_t {
public:
    explicit DepthLimitedBuilder(json& root) : root(root) {}

    bool null() override { return Place(nullptr); }
    bool boolean(bool value) override { return Place(value); }
    bool number_integer(number_integer_t value) override { return Place(value); }
    bool number_unsigned(number_unsigned_t value) override { return Place(value); }
    bool number_float(number_float_t value, const string_t&) override { return Place(value); }
    bool string(string_t& value) override { return Place(std::move(value)); }
    bool binary(binary_t& value) override { return Place(json::binary(std::move(value))); }

    bool start_object(std::size_t) override { return Open(json::object()); }
    bool key(string_t& name) override {
        slot = &(*open.back())[name];
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const json::exception& e) override {
        errorPosition = position;
        errorId = e.id;
        errorText = e.what();
        // The token is a piece of the text: keep it out of the message.
        const std::string quoted = "; last read: '" + lastToken + "'";
        if (const size_t at = errorText.find(quoted); at != std::string::npos)
            errorText.erase(at, quoted.size());
        return false;
    }

    bool tooDeep = false;
    std::size_t errorPosition = 0;
    int errorId = 0;
    std::string errorText;

private:
    bool Place(json&& value) {
        Insert(std::move(value));
        return true;
    }

    json* Insert(json&& value) {
        if (open.empty()) {
            root = std::move(value);
            return &root;
        }
        json& parent = *open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        *slot = std::move(value);
        return slot;
    }

    bool Open(json&& container) {
        if (open.size() >= static_cast<size_t>(JsonText::MaxDepth)) {
            tooDeep = true;
            return false;
        }
        // Containers on the stack are never moved: only the innermost one
        // grows, and none of its elements is open.
        open.push_back(Insert(std::move(container)));
        return true;
    }

    bool Close() {
        open.pop_back();
        return true;
    }

    json& root;
    std::vector<json*> open;
    json* slot = nullptr;
};

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    const size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// The library's reason without its prefix and position ("syntax error while
// parsing value - invalid literal").
std::string Reason(const DepthLimitedBuilder& builder) {
    if (builder.errorId == NumberOverflowId) return "number out of range";
    const std::string& text = builder.errorText;
    const size_t afterPosition = text.find(": ");
    if (afterPosition == std::string::npos) return "not valid JSON";
    return text.substr(afterPosition + 2);
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

} // namespace

JsonParseResult JsonText::Parse(std::string_view text) {
    JsonParseResult result;
    if (IsBlank(text)) {
        result.error = "the text is empty";
        return result;
    }
    DepthLimitedBuilder builder(result.document);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The SAX parser reports through parse_error; this is only memory.
        result.error = fmt::format("cannot be read ({})", e.what());
    }
    if (parsed) return result;
    result.document = nullptr;
    if (!result.error.empty()) return result;
    if (builder.tooDeep) {
        result.error = fmt::format("nested deeper than {} levels", MaxDepth);
    } else {
        result.error = fmt::format("parse error at {}: {}",
                                   LineAndColumn(text, builder.errorPosition), Reason(builder));
    }
    return result;
}

JsonParseResult JsonText::ReadFile(const std::filesystem::path& file) {
    JsonParseResult result;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        result.error = "cannot be read";
        return result;
    }
    if (size > MaxFileBytes) {
        result.error = fmt::format("is larger than {} bytes", MaxFileBytes);
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = "cannot be read";
        return result;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str());
}

std::string JsonText::Brief(const json& value) {
    switch (value.type()) {
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "a list";
    case json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        if (text.size() > BriefLength) return "a long text";
        return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
    }
    case json::value_t::binary:
        return "binary data";
    case json::value_t::discarded:
        return "nothing";
    default:
        return value.dump(); // a number, true, false or null
    }
}

} // namespace pombel
