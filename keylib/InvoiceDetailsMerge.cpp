// Invoice-detail documents on cJSON.
#include "InvoiceDetailsMerge.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

namespace tesker {
namespace {

// Lets JsonPtr free a whole parsed tree with cJSON_Delete when it leaves scope.
struct JsonDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

// The largest "count" read or written, as a number or as text: a merged count above it is refused, so
// that every document written can be read again.
constexpr std::uint64_t kCountLimit = 1'000'000'000'000'000ULL;

// The decimal "count"; a missing one counts as `missing`.
std::optional<std::uint64_t> CountOf(
    const cJSON* document, std::optional<std::uint64_t> missing = std::nullopt)
{
    const cJSON* count = cJSON_GetObjectItem(document, "count");
    if (count == nullptr)
        return missing;
    if (cJSON_IsNumber(count)) {
        const double value = count->valuedouble;
        // A number must be whole, non-negative and within the limit. 12.0 gives 12, while 3.5 and
        // -1 are refused.
        if (value < 0 || value > static_cast<double>(kCountLimit) || std::floor(value) != value)
            return std::nullopt;
        return static_cast<std::uint64_t>(value);
    }
    // Text must be non-empty and hold only the digits 0-9; no sign, space or point is accepted.
    if (!cJSON_IsString(count) || *count->valuestring == '\0')
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char* c = count->valuestring; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(*c - '0');
        // Checking after each digit keeps the value at most 10^15 before the next multiplication,
        // so it cannot overflow 64 bits. Sixteen digits above 10^15 fail on the last digit.
        if (value > kCountLimit)
            return std::nullopt;
    }
    return value;
}

JsonPtr ParseDetails(std::string_view text, std::optional<std::uint64_t> missingCount = std::nullopt)
{
    // The length is passed explicitly because `text` need not be zero-terminated.
    JsonPtr document(cJSON_ParseWithLength(text.data(), text.size()));
    if (!cJSON_IsObject(document.get()) || !CountOf(document.get(), missingCount)
        || !cJSON_IsArray(cJSON_GetObjectItem(document.get(), "fpmx")))
        return nullptr;
    return document;
}

} // namespace

bool IsInvoiceDetails(std::string_view document)
{
    return ParseDetails(document) != nullptr;
}

bool MergeInvoiceDetails(std::string_view stored, std::string_view added, std::string& merged)
{
    JsonPtr addition = ParseDetails(added);
    if (addition == nullptr)
        return false;
    if (stored.empty()) {
        // The addition is validated first but then copied verbatim, so a numeric "count" stays a
        // number here.
        merged = std::string(added);
        return true;
    }
    // A stored document without "count" counts as 0.
    JsonPtr base = ParseDetails(stored, 0);
    if (base == nullptr)
        return false;
    // Both counts are known valid here, and each is at most 10^15, so the sum cannot overflow.
    // Stored "3" plus added 2 gives 5.
    const std::uint64_t count = *CountOf(base.get(), 0) + *CountOf(addition.get());
    if (count > kCountLimit)
        return false;
    cJSON* items = cJSON_GetObjectItem(base.get(), "fpmx");
    cJSON* newItems = cJSON_GetObjectItem(addition.get(), "fpmx");
    // Detaching the first child repeatedly moves every added item, in order, to the end of the
    // stored array.
    while (newItems->child != nullptr)
        cJSON_AddItemToArray(items, cJSON_DetachItemViaPointer(newItems, newItems->child));
    // The count is always written back as text, replacing a numeric one or adding it when it was
    // missing.
    cJSON* countText = cJSON_CreateString(std::to_string(count).c_str());
    if (cJSON_GetObjectItem(base.get(), "count") != nullptr)
        cJSON_ReplaceItemInObject(base.get(), "count", countText);
    else
        cJSON_AddItemToObject(base.get(), "count", countText);
    char* printed = cJSON_PrintUnformatted(base.get());
    if (printed == nullptr)
        return false;
    merged = printed;
    cJSON_free(printed);
    return true;
}

} // namespace tesker
