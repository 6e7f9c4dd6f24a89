// One transaction on a key image: BEGIN IMMEDIATE, so that calls of all processes take turns.
#pragma once

#include "sim/usbkey/KeyImage.h"

namespace usbkey {

// Begins on construction and rolls back unless committed; statements are reset at either end.
class ImageTransaction {
public:
    explicit ImageTransaction(KeyImage& image);
    ~ImageTransaction();
    ImageTransaction(const ImageTransaction&) = delete;
    ImageTransaction& operator=(const ImageTransaction&) = delete;
    void Commit();

private:
    KeyImage& m_image;
    bool m_open = true;
};

} // namespace usbkey
