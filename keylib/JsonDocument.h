// The six document operations over cJSON that the record, issuer and invoice exports build on.
// Each answers 0 or -1; outputs are compact JSON texts (a string value as its characters).
#pragma once

#include <string>
#include <string_view>

namespace tesker {

enum class JsonKind { MEMBER, ARRAY, STRING, NUMBER, FALSE_VALUE, TRUE_VALUE, NULL_VALUE };

// The member `name` of the top object (found without letter case).
int Read_Json(std::string_view document, const char* name, std::string& out);

// MEMBER: as Read_Json. ARRAY: the element of array `name` whose `keyMember` equals `keyValue`, or without a
// key member the element at the 1-based `position`.
int Read_Json_index(std::string_view document, const char* name, const char* keyMember, const char* keyValue,
    int position, std::string& out, JsonKind kind);

// The 0-based index of the first element of `arrayName` whose `keyMember` equals `keyValue`; 0 without a key
// member.
int Get_ArrayItemIndex(std::string_view document, const char* arrayName, const char* keyMember,
    const char* keyValue, int& index);

// STRING/NUMBER: member `name` replaced by `newValue`; ARRAY: the matching element replaced by the parsed
// value.
int Update_Json(std::string_view document, const char* name, const char* keyMember, const char* keyValue,
    const char* newValue, std::string& out, JsonKind kind);

// Scalars: member `name` appended to the top object; ARRAY: the parsed value appended to array `name`.
int Add_Json(std::string_view document, const char* name, const char* value, std::string& out, JsonKind kind);

// ARRAY: the matching element removed (-1 when none); otherwise member `name` removed.
int Delete_Json(std::string_view document, const char* name, const char* keyMember, const char* keyValue,
    std::string& out, JsonKind kind);

} // namespace tesker
