// Compile-time glue from a method of a dual interface to its type-library entry: the parameter types
// and the thunk that unpacks converted arguments and returns the [out, retval] text.
#pragma once

#include "TypeLibrary.h"

#include <array>
#include <tuple>
#include <type_traits>
#include <utility>

namespace com {
namespace detail {

template <typename T> struct ArgType;
template <> struct ArgType<const Bstr&> {
    static constexpr VarType type = VarType::BSTR;
    static const Bstr& From(const Variant& v) { return v.Text(); }
};
template <> struct ArgType<std::int32_t> {
    static constexpr VarType type = VarType::I4;
    static std::int32_t From(const Variant& v) { return v.I4(); }
};
template <> struct ArgType<std::int16_t> {
    static constexpr VarType type = VarType::I2;
    static std::int16_t From(const Variant& v) { return v.I2(); }
};

// Methods look like HRESULT C::Name(in..., Bstr* resultMsg).
template <typename M> struct MethodTraits;
template <typename C, typename... A> struct MethodTraits<HRESULT (C::*)(A...)> {
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr std::size_t kInCount = sizeof...(A) - 1;
    static_assert(
        std::is_same_v<std::tuple_element_t<kInCount, Args>, Bstr*>, "last parameter is the result");
};

template <auto Method, std::size_t... I>
constexpr std::array<VarType, sizeof...(I)> ParamTypes(std::index_sequence<I...>)
{
    using Traits = MethodTraits<decltype(Method)>;
    return { ArgType<std::tuple_element_t<I, typename Traits::Args>>::type... };
}

template <auto Method>
inline constexpr auto kParamTypes
    = ParamTypes<Method>(std::make_index_sequence<MethodTraits<decltype(Method)>::kInCount> {});

template <auto Method> HRESULT CallMethod(void* object, std::span<const Variant> args, Variant& result)
{
    using Traits = MethodTraits<decltype(Method)>;
    auto* self = static_cast<typename Traits::Class*>(object);
    Bstr answer;
    HRESULT hr = [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return (self->*Method)(
            ArgType<std::tuple_element_t<I, typename Traits::Args>>::From(args[I])..., &answer);
    }
    (std::make_index_sequence<Traits::kInCount> {});
    if (Succeeded(hr))
        result = Variant(std::move(answer));
    return hr;
}

} // namespace detail

// One table row: MakeMethod<&IFoo::Bar>("Bar", 8, "method Bar", "TaxID, pin").
template <auto Method>
constexpr MethodInfo MakeMethod(
    std::string_view name, std::int32_t dispId, std::string_view helpString, std::string_view paramNames)
{
    return MethodInfo { name, dispId, helpString, paramNames, detail::kParamTypes<Method>,
        &detail::CallMethod<Method> };
}

} // namespace com
