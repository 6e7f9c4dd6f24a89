// Image transactions with their statements reset before the end.
#include "sim/usbkey/ImageTransaction.h"

#include "sim/usbkey/KeyError.h"

namespace usbkey {

ImageTransaction::ImageTransaction(KeyImage& image)
    : m_image(image)
{
    m_image.Execute("BEGIN IMMEDIATE");
}

ImageTransaction::~ImageTransaction()
{
    if (m_open) {
        m_image.ResetStatements();
        try {
            m_image.Execute("ROLLBACK");
        } catch (const KeyError&) {
            // The transaction is gone with the connection's failure.
        }
    }
}

void ImageTransaction::Commit()
{
    m_image.ResetStatements();
    m_image.Execute("COMMIT");
    m_open = false;
}

} // namespace usbkey
