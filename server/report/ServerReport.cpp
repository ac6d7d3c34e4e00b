/*
 * Builds a plain-text report from one ServerDatabase: the span of arrival times first, then
 * totals, placements, purchases, events by name and feedback. Each section runs its own queries,
 * reshapes the rows in memory where needed, fills a ReportTable and writes it under a heading. The
 * sections share nothing but the database and the stream, so their order matters only to the
 * layout. Places and prices arrive as text and must parse to their last character; what does not
 * is counted as unreadable instead of vanishing from the report.
 */
#include "server/report/ServerReport.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <spdlog/fmt/fmt.h>

#include "server/common/TimeText.h"
#include "server/input/FeedbackForm.h"
#include "server/input/Utf8Text.h"
#include "server/report/EmailMask.h"
#include "server/report/ReportTable.h"
#include "server/storage/ServerDatabase.h"

namespace pombel::server {

namespace {

// The game's event names and parameter keys the report reads.
constexpr std::string_view LaunchEvent = "fb_app_launch";
constexpr std::string_view RoundEvent = "fb_game_start";
constexpr std::string_view PlacementEvent = "fb_match_placement";
constexpr std::string_view WinEvent = "fb_won_games";
constexpr std::string_view StorePurchaseEvent = "fb_iap_purchase";
constexpr std::string_view AttributedPurchaseEvent = "af_purchase";
constexpr const char* ContentIdKey = "fb_content_id";
constexpr const char* AttributedProductKey = "af_content_id";
constexpr const char* CurrencyKey = "af_currency";
constexpr const char* RevenueKey = "af_revenue";
constexpr std::string_view PlacementPrefix = "Placement ";
constexpr const char* Unreadable = "unreadable";
constexpr const char* Missing = "-";
constexpr int Indent = 2;

using Align = ReportTable::Align;

std::string Count(int64_t count) {
    return std::to_string(count);
}

// The grouped counts hold no entry for a name without rows, so a name that is not found counts as
// zero.
int64_t CountOf(const std::vector<NameCount>& counts, std::string_view name) {
    for (const NameCount& entry : counts) {
        if (entry.name == name) return entry.count;
    }
    return 0;
}

// "Placement 3" -> 3.
std::optional<int> PlaceOf(const std::optional<std::string>& contentId) {
    // The prefix check must come first: it guarantees that the substr below starts inside the text
    // or exactly at its end.
    if (!contentId || !contentId->starts_with(PlacementPrefix)) return std::nullopt;
    const std::string_view digits = std::string_view(*contentId).substr(PlacementPrefix.size());
    int place = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), place);
    // The number has to fill the rest of the text. "Placement 3rd" stops at the "r" and is
    // refused, as are a bare "Placement ", a number too large for int and "Placement 0".
    if (error != std::errc() || end != digits.data() + digits.size() || place < 1)
        return std::nullopt;
    return place;
}

// The game writes the price as its device shows numbers: "0.99" or "0,99".
// Anything with grouping or other marks is left out of the sum.
std::optional<double> RevenueOf(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    std::string plain = *text;
    // from_chars ignores the locale and knows only the dot, so the first comma becomes one when
    // the text has no dot: "0,99" turns into "0.99". "1,234.50" keeps its comma, parsing stops
    // there after the 1, and the text is refused.
    if (plain.find('.') == std::string::npos) {
        if (const size_t comma = plain.find(','); comma != std::string::npos) plain[comma] = '.';
    }
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || value < 0)
        return std::nullopt;
    return value;
}

std::string Excerpt(const std::string& message, size_t length) {
    std::string shown(Utf8Text::Head(message, length));
    // Compared before the quotes and dots are added, since a shorter head is the only sign that
    // the message was cut. The loop below swaps one byte for one and keeps a message with line
    // breaks on one table row.
    const bool cut = shown.size() < message.size();
    for (char& c : shown) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return "\"" + shown + (cut ? "...\"" : "\"");
}

void WriteTotals(const ServerDatabase& database, std::ostream& out) {
    const std::vector<NameCount> byName = database.EventCountsByName();
    ReportTable table({{"what"}, {"event"}, {"count", Align::Right}});
    table.AddRow({"launches", std::string(LaunchEvent), Count(CountOf(byName, LaunchEvent))});
    table.AddRow({"rounds", std::string(RoundEvent), Count(CountOf(byName, RoundEvent))});
    table.AddRow({"wins", std::string(WinEvent), Count(CountOf(byName, WinEvent))});
    table.AddRow(
        {"purchases", std::string(StorePurchaseEvent), Count(CountOf(byName, StorePurchaseEvent))});
    out << "Play\n";
    // The four rows are added even at a count of zero, so this table is never empty and needs no
    // text for that case.
    table.Write(out, Indent, "");
}

void WritePlacements(const ServerDatabase& database, std::ostream& out) {
    // Keyed by number so that place 10 follows place 2; the query sorts by text, where "Placement
    // 10" comes before "Placement 2".
    std::map<int, int64_t> byPlace;
    int64_t unreadable = 0;
    for (const ParameterGroup& group : database.GroupByParameters(PlacementEvent, {ContentIdKey})) {
        if (const std::optional<int> place = PlaceOf(group.values[0])) {
            // Adds instead of assigning, because different texts can mean one place: "Placement 3"
            // and "Placement 03" are two groups that both land in 3.
            byPlace[*place] += group.count;
        } else {
            unreadable += group.count;
        }
    }
    ReportTable table({{"place", Align::Right}, {"rounds", Align::Right}});
    for (const auto& [place, count] : byPlace)
        table.AddRow({std::to_string(place), Count(count)});
    if (unreadable > 0) table.AddRow({Unreadable, Count(unreadable)});
    out << "\nPlacements (" << PlacementEvent << ")\n";
    table.Write(out, Indent, "none");
}

void WritePurchases(const ServerDatabase& database, std::ostream& out) {
    struct Product {
        int64_t store = 0;
        int64_t attributed = 0;
        std::map<std::string, double> revenue; // by currency
        int64_t unreadable = 0;
    };
    // Joins the two purchase events by product id. Either loop may create the entry, so a product
    // known from only one event is still listed, with 0 in the other's column.
    std::map<std::string, Product> products;
    for (const ParameterGroup& group :
         database.GroupByParameters(StorePurchaseEvent, {ContentIdKey})) {
        // Purchases that carry no product id share one row under the placeholder.
        products[group.values[0].value_or(Missing)].store += group.count;
    }
    for (const ParameterGroup& group : database.GroupByParameters(
             AttributedPurchaseEvent, {AttributedProductKey, CurrencyKey, RevenueKey})) {
        Product& product = products[group.values[0].value_or(Missing)];
        product.attributed += group.count;
        const std::optional<double> revenue = RevenueOf(group.values[2]);
        if (revenue && group.values[1]) {
            // A group is one combination of product, currency and price text, so its price counts
            // once per event: three events at "0.99" add 2.97. Groups for "0.99" and "0,99" arrive
            // separately and meet in the same currency's sum.
            product.revenue[*group.values[1]] += *revenue * static_cast<double>(group.count);
        } else {
            // A price without a currency cannot join any sum, so it ends up here just like a price
            // that does not parse. These events remain part of the attributed count.
            product.unreadable += group.count;
        }
    }
    ReportTable table({{"product"},
                       {std::string(StorePurchaseEvent), Align::Right},
                       {std::string(AttributedPurchaseEvent), Align::Right},
                       {"revenue"}});
    for (const auto& [id, product] : products) {
        std::string revenue;
        // Currencies are never added together. An empty string marks the first part, which takes
        // no comma, giving for example "2.97 EUR, 4.99 USD, 1 unreadable".
        for (const auto& [currency, sum] : product.revenue)
            revenue += fmt::format("{}{:.2f} {}", revenue.empty() ? "" : ", ", sum, currency);
        if (product.unreadable > 0)
            revenue +=
                fmt::format("{}{} {}", revenue.empty() ? "" : ", ", product.unreadable, Unreadable);
        table.AddRow({id, Count(product.store), Count(product.attributed),
                      revenue.empty() ? Missing : revenue});
    }
    out << "\nPurchases\n";
    table.Write(out, Indent, "none");
}

void WriteEvents(const ServerDatabase& database, std::ostream& out) {
    ReportTable table({{"event"}, {"count", Align::Right}});
    for (const NameCount& entry : database.EventCountsByName())
        table.AddRow({entry.name, Count(entry.count)});
    out << "\nEvents by name (" << database.EventCount() << " in all)\n";
    table.Write(out, Indent, "none");
}

void WriteFeedback(const ServerDatabase& database, std::ostream& out, const ServerReportDef& def) {
    const std::vector<NameCount> byType = database.FeedbackCountsByType();
    ReportTable types({{"type"}, {"forms", Align::Right}});
    // Walks the fixed list of types, not the stored ones, so a type nobody has sent yet still
    // shows a 0 and the order stays the same between reports.
    for (const std::string_view type : FeedbackForm::Types)
        types.AddRow({std::string(type), Count(CountOf(byType, type))});
    out << "\nFeedback (" << database.FeedbackCount() << " forms)\n";
    types.Write(out, Indent, "");

    ReportTable latest({{"#", Align::Right}, {"received"}, {"type"}, {"e-mail"}, {"message"}});
    // The address goes through the mask and the message through the excerpt before either reaches
    // the table, so the table holds neither in raw form.
    for (const StoredFeedback& form : database.LatestFeedback(def.latestFeedback)) {
        latest.AddRow({std::to_string(form.id), TimeText::UtcReadable(form.receivedMs),
                       form.entry.type, EmailMask::Mask(form.entry.email),
                       Excerpt(form.entry.message, def.messageExcerpt)});
    }
    out << "\nLatest feedback\n";
    latest.Write(out, Indent, "none");
}

} // namespace

void ServerReport::Write(const ServerDatabase& database, std::ostream& out,
                         const ServerReportDef& def) {
    // No range means that no arrival times could be read; the sections still follow, with zeros or
    // "none" in their tables.
    const auto range = database.ReceivedRange();
    out << "Received: "
        << (range ? TimeText::UtcReadable(range->first) + " to " +
                        TimeText::UtcReadable(range->second)
                  : std::string("nothing yet"))
        << "\n\n";
    // The later sections begin their headings with a blank line of their own; this first one
    // relies on the blank line written above.
    WriteTotals(database, out);
    WritePlacements(database, out);
    WritePurchases(database, out);
    WriteEvents(database, out);
    WriteFeedback(database, out, def);
}

} // namespace pombel::server
