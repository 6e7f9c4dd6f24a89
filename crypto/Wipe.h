// Wiping buffers that held PINs, passwords or keys, in a way the compiler cannot drop.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace crypto {

void Wipe(void* data, std::size_t size);
// Zeroes the text's whole buffer (what it held before it shrank too), then empties it.
void Wipe(std::string& secret);

// The parts joined into one text, sized once so that no partial copy of a secret is left on the heap.
std::string JoinedSecret(std::initializer_list<std::string_view> parts);

// Wipes the texts it names when the scope ends, on every path out of it.
template <std::size_t N> class WipeOnExit {
public:
    template <typename... Texts>
    explicit WipeOnExit(Texts&... texts)
        : m_texts { &texts... }
    {
    }
    ~WipeOnExit()
    {
        for (std::string* text : m_texts)
            Wipe(*text);
    }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::array<std::string*, N> m_texts;
};
template <typename... Texts> WipeOnExit(Texts&...) -> WipeOnExit<sizeof...(Texts)>;

} // namespace crypto
