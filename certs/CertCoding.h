// The two Base64 codings of certificate sets: the service's decoder and the control's encoder.
#pragma once

#include <cstddef>

namespace certs {

// Decodes groups of up to four alphabet characters, skipping every other character; a NUL at the start of
// a group ends the text. Writes while bytes fit in *size (none without a buffer) and counts on; sets *size
// to the count. 1 on success; 0 without text or size, without a buffer, or when the buffer was too small
// (then "Base64Decode overflow" is logged).
int Base64Decode(const char* text, std::size_t length, unsigned char* out, std::size_t* size);

// Base64 with a line feed after every 64 characters and after the last line, NUL-terminated. Returns the
// text's length, or -1 when it does not fit in `capacity` bytes (nothing written). The text is not
// printed: key files pass through here.
int encodeCertFile(const unsigned char* data, std::size_t length, char* out, std::size_t capacity);

} // namespace certs
