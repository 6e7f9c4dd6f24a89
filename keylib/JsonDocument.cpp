// Document operations on cJSON; every tree is freed on every path.
#include "JsonDocument.h"

#include "crypto/Wipe.h"

#include <cjson/cJSON.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tesker {
namespace {

// The deleter frees a whole tree from its root, so every parse result held in a JsonPtr is
// released on every return path, including the early `-1` returns.
struct JsonDeleter {
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

JsonPtr Parse(std::string_view text)
{
    // The explicit length lets `text` be any view, not only a NUL-terminated string; unparsable
    // text gives a null pointer, which the callers' cJSON_IsObject or ArrayMember checks turn into
    // -1.
    return JsonPtr(cJSON_ParseWithLength(text.data(), text.size()));
}

// Documents may hold passwords: what `out` held is wiped before it is replaced, and so is the printed text.
void Assign(std::string& out, const char* text)
{
    crypto::Wipe(out);
    out = text;
}

int Print(const cJSON* root, std::string& out)
{
    char* printed = cJSON_PrintUnformatted(root);
    if (printed == nullptr)
        return -1;
    Assign(out, printed);
    // The printed copy is wiped before cJSON_free hands the buffer back, so the serialized
    // document does not linger in freed memory.
    crypto::Wipe(printed, std::strlen(printed));
    cJSON_free(printed);
    return 0;
}

// Compact text of an item; a string item as its characters.
bool Text(const cJSON* item, std::string& out)
{
    // A string item yields its bare characters (`"abc"` gives abc, without quotes); any other item
    // is printed as compact JSON.
    if (cJSON_IsString(item)) {
        Assign(out, item->valuestring);
        return true;
    }
    return Print(item, out) == 0;
}

bool KeyMatches(const cJSON* element, const char* keyMember, const char* keyValue)
{
    const cJSON* key = cJSON_GetObjectItemCaseSensitive(element, keyMember);
    if (cJSON_IsString(key))
        return std::strcmp(key->valuestring, keyValue) == 0;
    // A numeric key is compared by parsing all of `keyValue`: "3" and "3.0" match 3, but "3x" or
    // "" never match, because `end` must reach the terminator after consuming at least one
    // character.
    if (cJSON_IsNumber(key)) {
        char* end = nullptr;
        const double wanted = std::strtod(keyValue, &end);
        return end != keyValue && *end == '\0' && key->valuedouble == wanted;
    }
    return false;
}

// The array member `name` of an object root, or nullptr.
cJSON* ArrayMember(cJSON* root, const char* name)
{
    cJSON* array = cJSON_IsObject(root) ? cJSON_GetObjectItem(root, name) : nullptr;
    return cJSON_IsArray(array) ? array : nullptr;
}

// Index of the first element whose key member matches; elements without the key member are passed over.
int FindElement(const cJSON* array, const char* keyMember, const char* keyValue)
{
    // `index` counts every element, including those passed over, so the answer is a position
    // usable with cJSON_GetArrayItem, cJSON_ReplaceItemInArray and cJSON_DeleteItemFromArray.
    int index = 0;
    for (const cJSON* element = array->child; element != nullptr; element = element->next, ++index)
        if (KeyMatches(element, keyMember, keyValue))
            return index;
    return -1;
}

} // namespace

int Read_Json(std::string_view document, const char* name, std::string& out)
{
    JsonPtr root = Parse(document);
    const cJSON* item
        = cJSON_IsObject(root.get()) && name != nullptr ? cJSON_GetObjectItem(root.get(), name) : nullptr;
    return item != nullptr && Text(item, out) ? 0 : -1;
}

int Read_Json_index(std::string_view document, const char* name, const char* keyMember, const char* keyValue,
    int position, std::string& out, JsonKind kind)
{
    if (kind != JsonKind::ARRAY)
        return Read_Json(document, name, out);
    // A key member and a key value must come together or not at all; one without the other is
    // rejected.
    if ((keyMember == nullptr) != (keyValue == nullptr) || name == nullptr)
        return -1;
    JsonPtr root = Parse(document);
    const cJSON* array = ArrayMember(root.get(), name);
    if (array == nullptr)
        return -1;
    // Without a key, `position` is 1-based: position 2 gives index 1, and position 0 or below
    // gives a negative index and so -1.
    const int index = keyMember != nullptr ? FindElement(array, keyMember, keyValue) : position - 1;
    const cJSON* element = index >= 0 ? cJSON_GetArrayItem(array, index) : nullptr;
    return element != nullptr && Text(element, out) ? 0 : -1;
}

int Get_ArrayItemIndex(
    std::string_view document, const char* arrayName, const char* keyMember, const char* keyValue, int& index)
{
    JsonPtr root = Parse(document);
    const cJSON* array = ArrayMember(root.get(), arrayName);
    if (array == nullptr)
        return -1;
    // Without a key member the answer is 0 even for an empty array; only the array's presence is
    // checked.
    if (keyMember == nullptr) {
        index = 0;
        return 0;
    }
    if (keyValue == nullptr)
        return -1;
    const int found = FindElement(array, keyMember, keyValue);
    if (found < 0)
        return -1;
    index = found;
    return 0;
}

int Update_Json(std::string_view document, const char* name, const char* keyMember, const char* keyValue,
    const char* newValue, std::string& out, JsonKind kind)
{
    JsonPtr root = Parse(document);
    if (!cJSON_IsObject(root.get()) || name == nullptr || newValue == nullptr)
        return -1;
    if (kind == JsonKind::ARRAY) {
        cJSON* array = ArrayMember(root.get(), name);
        if (array == nullptr || keyMember == nullptr || keyValue == nullptr)
            return -1;
        const int index = FindElement(array, keyMember, keyValue);
        // When no element matches, the document is printed unchanged and the call still answers 0,
        // unlike Delete_Json.
        if (index >= 0) {
            cJSON* replacement = cJSON_Parse(newValue);
            if (replacement == nullptr)
                return -1;
            cJSON_ReplaceItemInArray(array, index, replacement);
        }
    } else if (const cJSON* member = cJSON_GetObjectItem(root.get(), name); member != nullptr) {
        // strtod without an end check takes the leading number: "12abc" becomes 12 and "abc"
        // becomes 0.
        cJSON* replacement = kind == JsonKind::NUMBER ? cJSON_CreateNumber(std::strtod(newValue, nullptr))
                                                      : cJSON_CreateString(newValue);
        // The member keeps the name it has in the document.
        cJSON_ReplaceItemInObjectCaseSensitive(root.get(), member->string, replacement);
    }
    // A missing member also leaves the document unchanged and answers 0.
    return Print(root.get(), out);
}

int Add_Json(std::string_view document, const char* name, const char* value, std::string& out, JsonKind kind)
{
    JsonPtr root = Parse(document);
    if (!cJSON_IsObject(root.get()) || name == nullptr)
        return -1;
    cJSON* item = nullptr;
    switch (kind) {
    case JsonKind::FALSE_VALUE:
        item = cJSON_CreateFalse();
        break;
    case JsonKind::TRUE_VALUE:
        item = cJSON_CreateTrue();
        break;
    case JsonKind::NULL_VALUE:
        item = cJSON_CreateNull();
        break;
    case JsonKind::NUMBER:
        item = value != nullptr ? cJSON_CreateNumber(std::strtod(value, nullptr)) : nullptr;
        break;
    case JsonKind::STRING:
        item = value != nullptr ? cJSON_CreateString(value) : nullptr;
        break;
    case JsonKind::ARRAY: {
        cJSON* array = ArrayMember(root.get(), name);
        // The value is parsed as JSON, so a string element must arrive quoted; a missing array or
        // unparsable value gives -1, and once added the element is freed with the root.
        cJSON* element = array != nullptr && value != nullptr ? cJSON_Parse(value) : nullptr;
        if (element == nullptr)
            return -1;
        cJSON_AddItemToArray(array, element);
        return Print(root.get(), out);
    }
    case JsonKind::MEMBER:
        return -1;
    }
    if (item == nullptr)
        return -1;
    // An existing member of the same name is not replaced; the new member is appended after it.
    cJSON_AddItemToObject(root.get(), name, item);
    return Print(root.get(), out);
}

int Delete_Json(std::string_view document, const char* name, const char* keyMember, const char* keyValue,
    std::string& out, JsonKind kind)
{
    JsonPtr root = Parse(document);
    if (!cJSON_IsObject(root.get()) || name == nullptr)
        return -1;
    if (kind == JsonKind::ARRAY) {
        cJSON* array = ArrayMember(root.get(), name);
        if (array == nullptr || keyMember == nullptr || keyValue == nullptr)
            return -1;
        const int index = FindElement(array, keyMember, keyValue);
        if (index < 0)
            return -1;
        cJSON_DeleteItemFromArray(array, index);
    } else {
        // The member is looked up without letter case; when it is absent the unchanged document is
        // printed and 0 is answered.
        cJSON_DeleteItemFromObject(root.get(), name);
    }
    return Print(root.get(), out);
}

} // namespace tesker
