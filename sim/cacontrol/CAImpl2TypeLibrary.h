// Identifiers and the type-library table of the control's class CAImpl2.
#pragma once

#include "contracts/ICAImpl2.h"
#include "platform/com/TypeLibrary.h"

namespace cacontrol {

inline constexpr com::CLSID CLSID_CAImpl2 = com::MakeGuid("{7007FA73-CBFB-42B3-92BE-8468FF81CA4A}");
inline constexpr com::Guid LIBID_CAControlLib = com::MakeGuid("{0F9A5AAD-B663-4CA4-B741-ABA6BF73B58A}");

extern const com::InterfaceInfo kICAImpl2Info;
extern const com::ClassInfo kCAImpl2Class;
extern const com::TypeLibraryInfo kCAControlLib;

} // namespace cacontrol
