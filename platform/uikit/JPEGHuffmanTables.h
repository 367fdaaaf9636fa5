#pragma once

// A check of JPEG data the image library needs done before it decodes: its
// decoder writes past its tables when a Huffman table declares more than the
// 256 codes any real one has.

#include <cstddef>
#include <cstdint>

namespace uikit {

// False when a Huffman table in `bytes` declares more than 256 codes.
bool jpegHuffmanTablesFit(const uint8_t* bytes, std::size_t size);

}  // namespace uikit
