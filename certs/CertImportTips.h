// The texts of the import dialogs: the search status, the manual import refusal and the import result.
#pragma once

#include "framework/types/TipContent.h"

#include <optional>

namespace certs {

inline constexpr const char* kSearchButtonText = "自动搜索证书";
inline constexpr const char* kStopButtonText = "停止搜索证书";
inline constexpr const char* kSearchStatusFirst = "点击自动搜索证书将动态显示当前的搜索路径";
inline constexpr const char* kSearchStopped = "已停止搜索证书文件";

// The manual choice found no room in the result list.
TipContent ManualImportRefused();
// Titled "导入证书结果": the outcome of the last import attempted, std::nullopt when no row was checked.
// The first button closes the result list.
TipContent ImportResultTip(std::optional<int> outcome);

} // namespace certs
