// Hidden blocks as rows; a block never written reads as zeros.
#include "sim/usbkey/HiddenArea.h"

#include "contracts/ZfPrvApi.h"
#include "sim/usbkey/KeyCrypto.h"

#include <cstring>
#include <string>

namespace usbkey {

// The stored value is derived from the chip secret with the label "hidden", so it depends on the
// secret as well as the password.
void HiddenArea::SetPassword(std::string_view password)
{
    m_image.SetStateBlob(
        state::kHiddenPassword, DeriveBytes(m_image.StateBlob(state::kSecret), "hidden", password));
}

std::uint32_t HiddenArea::Verify(std::string_view password)
{
    std::string digest = DeriveBytes(m_image.StateBlob(state::kSecret), "hidden", password);
    // Every verify overwrites the flag, so a wrong password closes an area opened earlier in the
    // same session.
    m_session.hiddenOpen = SameBytes(digest, m_image.StateBlob(state::kHiddenPassword));
    return m_session.hiddenOpen ? ZF_OK : ZF_ERR_PIN_WRONG;
}

std::uint32_t HiddenArea::Check(std::uint32_t firstBlock, std::uint32_t count, const void* data) const
{
    // Errors come in a fixed order: parameters, then range, then access. The range test subtracts
    // instead of adding to avoid overflow; for example, with 127 blocks, first 120 and count 8
    // fail since 8 > 7.
    if (data == nullptr || count == 0)
        return ZF_ERR_PARAM;
    if (firstBlock >= ZF_HIDDEN_BLOCKS || count > ZF_HIDDEN_BLOCKS - firstBlock)
        return ZF_ERR_RANGE;
    return m_session.hiddenOpen ? ZF_OK : ZF_ERR_DENIED;
}

std::uint32_t HiddenArea::Write(std::uint32_t firstBlock, std::uint32_t count, const unsigned char* data)
{
    if (std::uint32_t refused = Check(firstBlock, count, data))
        return refused;
    auto& store = m_image.Statement("INSERT OR REPLACE INTO hidden_blocks(block, data) VALUES(?1, ?2)");
    // Each block is one row, so the caller's buffer must hold count times ZF_HIDDEN_BLOCK_SIZE
    // bytes.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view block(reinterpret_cast<const char*>(data) + std::size_t(i) * ZF_HIDDEN_BLOCK_SIZE,
            ZF_HIDDEN_BLOCK_SIZE);
        store.Reset().Bind(1, firstBlock + i).BindBlob(2, block).Run();
    }
    return ZF_OK;
}

std::uint32_t HiddenArea::Read(std::uint32_t firstBlock, std::uint32_t count, unsigned char* data)
{
    if (std::uint32_t refused = Check(firstBlock, count, data))
        return refused;
    // Zeroed first, so blocks without a row read as zeros.
    std::memset(data, 0, std::size_t(count) * ZF_HIDDEN_BLOCK_SIZE);
    auto& select = m_image.Statement("SELECT block, data FROM hidden_blocks WHERE block BETWEEN ?1 AND ?2");
    select.Bind(1, firstBlock).Bind(2, firstBlock + count - 1);
    while (select.Step()) {
        std::string block = select.Blob(1);
        // Each row lands at its block's distance from firstBlock. A shorter stored block leaves
        // the rest zero.
        std::size_t at = std::size_t(select.Int(0) - firstBlock) * ZF_HIDDEN_BLOCK_SIZE;
        std::memcpy(data + at, block.data(), std::min<std::size_t>(block.size(), ZF_HIDDEN_BLOCK_SIZE));
    }
    return ZF_OK;
}

std::uint32_t HiddenArea::UsedBlocks()
{
    auto& select = m_image.Statement("SELECT count(*) FROM hidden_blocks");
    // Counts rows, so writing the same block again does not raise the number.
    return select.Step() ? static_cast<std::uint32_t>(select.Int(0)) : 0;
}

} // namespace usbkey
