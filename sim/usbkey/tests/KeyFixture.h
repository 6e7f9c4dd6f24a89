// Test fixture: a sandbox with its own key slot, keys made and inserted with zfkey, the API table.
#pragma once

#include "platform/testsupport/Sandbox.h"
#include "sim/usbkey/tests/ZfPrvApiTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class KeyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs zfkey from the program folder; answers its exit code. Its standard output goes to `output` when
    // given, its error output to zfkey.err in the sandbox.
    int ZfKey(const std::vector<std::string>& arguments, std::string* output = nullptr);
    // A file of zfkey secrets ("pin N:PIN[:RETRIES]", "hidden-password P"), private to the user.
    std::string SecretsFile(const std::string& lines);
    // Creates an image in the sandbox (extra zfkey create options) and answers its path.
    std::string MakeKey(const std::string& name, const std::vector<std::string>& options = {});
    // Creates and inserts a key; answers the image path.
    std::string InsertNewKey(const std::vector<std::string>& options = {});
    ZF_HANDLE Connect();
    std::string SlotImage() const;
    std::string Program(const std::string& name) const;

    // Raw command helper: answers the status word, response bytes in `response`.
    uint32_t Command(ZF_HANDLE handle, const std::vector<uint8_t>& command,
        std::vector<uint8_t>* response = nullptr, uint32_t capacity = 70000);
    uint32_t WriteFile(ZF_HANDLE handle, const std::string& name, const std::string& data);
    // Reads with the given capacity; answers the code, bytes in `data`.
    uint32_t ReadFile(
        ZF_HANDLE handle, const std::string& name, std::string& data, uint32_t capacity = 65536);

    platform::testsupport::Sandbox m_sandbox;
    const ZfPrvApiTable* api = nullptr;
    std::vector<ZF_HANDLE> m_handles;
};
