// A sandbox with a virtual key inserted, its log folder, and libTesker.so connected to the key.
#pragma once

#include "keylib/tests/TeskerApi.h"
#include "sim/usbkey/tests/KeyFixture.h"

#include <string>
#include <vector>

class TeskerFixture : public KeyFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string LogText() const;
    // The key's login counter as the key itself holds it.
    std::vector<std::uint8_t> Counter();

    TeskerApi& t = Tesker();
    USBKEY_HANDLE h = nullptr;
    std::string image;
};
