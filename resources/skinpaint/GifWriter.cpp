// GIF89a with the looping extension and variable-width LZW codes.
#include "GifWriter.h"

#include <QFile>

#include <cstdint>
#include <unordered_map>

namespace skin {
namespace {

// Builds a looping GIF in memory and writes it in one step. WriteAnimatedGif writes into a
// ByteSink the header, a 256-entry global colour table, the looping extension, and then for each
// frame a graphic control block, an image descriptor and the pixel data. Nearest maps each pixel
// to a palette index, with results cached per frame. Lzw compresses the indices, and CodeWriter
// packs the variable-width codes into sub-blocks. The function returns false for no frames, an
// empty palette, more than 256 colours, or a failed open or short write.
class ByteSink {
public:
    // Keeps only the low eight bits, so callers can pass wider ints.
    void Byte(int value) { bytes.push_back(static_cast<char>(value & 0xFF)); }
    // Little-endian, as GIF requires: 0x0102 becomes 0x02 then 0x01.
    void Word(int value)
    {
        Byte(value);
        Byte(value >> 8);
    }
    // Writes characters up to, but not including, the terminating NUL.
    void Text(const char* text)
    {
        while (*text)
            Byte(*text++);
    }
    QByteArray bytes;
};

// Codes packed least significant bit first, then cut into sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    // New bits go above the pending ones, and whole bytes leave from the bottom. With 3 bits
    // pending, a 9-bit code makes 12; one byte is flushed and 4 bits remain. Fewer than 8 pending
    // plus at most 12 new bits always fit in 32.
    void Write(int code, int size)
    {
        m_buffer |= static_cast<std::uint32_t>(code) << m_bits;
        m_bits += size;
        while (m_bits >= 8) {
            m_data.push_back(static_cast<std::uint8_t>(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    // Any last partial byte goes out with zero high bits. The data is then cut into counted
    // blocks: 600 bytes become 255, 255 and 90, followed by the zero terminator.
    void Finish(ByteSink& sink)
    {
        if (m_bits > 0)
            m_data.push_back(static_cast<std::uint8_t>(m_buffer & 0xFF));
        for (size_t at = 0; at < m_data.size(); at += 255) {
            const size_t count = std::min<size_t>(255, m_data.size() - at);
            sink.Byte(static_cast<int>(count));
            for (size_t i = 0; i < count; ++i)
                sink.Byte(m_data[at + i]);
        }
        sink.Byte(0);
    }

private:
    std::uint32_t m_buffer = 0;
    int m_bits = 0;
    std::vector<std::uint8_t> m_data;
};

void Lzw(const std::vector<std::uint8_t>& pixels, ByteSink& sink)
{
    // Minimum code size 8 puts clear at 256 and end at 257, so the first new string gets 258.
    // Codes start 9 bits wide.
    constexpr int kMinCodeSize = 8;
    constexpr int kClear = 1 << kMinCodeSize;
    sink.Byte(kMinCodeSize);
    CodeWriter out;
    std::unordered_map<std::uint32_t, int> table;
    int codeSize = kMinCodeSize + 1;
    int maxCode = kClear + 1;
    out.Write(kClear, codeSize);
    // Expects at least one pixel, since front() is read without a check.
    int current = pixels.front();
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int next = pixels[i];
        // A string is keyed by its prefix code (at most 12 bits) shifted above the next byte, so
        // each key fits in 32 bits.
        const std::uint32_t key
            = (static_cast<std::uint32_t>(current) << 8) | static_cast<std::uint32_t>(next);
        auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        out.Write(current, codeSize);
        table[key] = ++maxCode;
        // The width grows once the newest code reaches 1 << codeSize; for example, code 512
        // switches writing to 10 bits.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // At 4095 the table is full: a clear code is sent at the current width, and the table and
        // width start over.
        if (maxCode == 4095) {
            out.Write(kClear, codeSize);
            table.clear();
            codeSize = kMinCodeSize + 1;
            maxCode = kClear + 1;
        }
        current = next;
    }
    // The pending string is flushed, then the end code (clear + 1) closes the stream.
    out.Write(current, codeSize);
    out.Write(kClear + 1, codeSize);
    out.Finish(sink);
}

// Squared RGB distance with alpha ignored. Ties keep the lower index.
int Nearest(QRgb pixel, const std::vector<QColor>& palette)
{
    int best = 0;
    int bestDistance = INT32_MAX;
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(pixel) - palette[i].red();
        const int dg = qGreen(pixel) - palette[i].green();
        const int db = qBlue(pixel) - palette[i].blue();
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace

bool WriteAnimatedGif(
    const QString& path, const std::vector<QImage>& frames, int delayCs, const std::vector<QColor>& palette)
{
    if (frames.empty() || palette.empty() || palette.size() > 256)
        return false;
    // The first frame sets the screen size, and every frame's descriptor reuses it, so all frames
    // must share that size.
    const int width = frames.front().width();
    const int height = frames.front().height();
    ByteSink sink;
    sink.Text("GIF89a");
    sink.Word(width);
    sink.Word(height);
    sink.Byte(0xF7); // global table of 256 colours
    // Background colour index 0 and no aspect ratio.
    sink.Byte(0);
    sink.Byte(0);
    for (int i = 0; i < 256; ++i) {
        // A palette shorter than 256 colours is padded with black to fill the table that 0xF7
        // declares.
        const QColor colour = i < static_cast<int>(palette.size()) ? palette[i] : QColor(Qt::black);
        sink.Byte(colour.red());
        sink.Byte(colour.green());
        sink.Byte(colour.blue());
    }
    sink.Byte(0x21); // loop for ever
    sink.Byte(0xFF);
    sink.Byte(11);
    sink.Text("NETSCAPE2.0");
    sink.Byte(3);
    sink.Byte(1);
    sink.Word(0);
    sink.Byte(0);
    for (const QImage& frame : frames) {
        // Converting to RGB32 drops alpha rather than blending it, so frames should be opaque.
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        sink.Byte(0x21); // graphic control: delay, keep the frame
        sink.Byte(0xF9);
        sink.Byte(4);
        // No transparent index is set, so every pixel of every frame is painted.
        sink.Byte(0x04);
        sink.Word(delayCs);
        sink.Byte(0);
        sink.Byte(0);
        sink.Byte(0x2C);
        sink.Word(0);
        sink.Word(0);
        sink.Word(width);
        sink.Word(height);
        // No local colour table and no interlacing; every frame uses the global table.
        sink.Byte(0);
        std::vector<std::uint8_t> indices;
        indices.reserve(static_cast<size_t>(width) * height);
        // The cache lives for one frame. Frames with few distinct colours call Nearest once per
        // colour rather than once per pixel.
        std::unordered_map<QRgb, int> cache;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = rgb.pixel(x, y);
                auto found = cache.find(pixel);
                if (found == cache.end())
                    found = cache.emplace(pixel, Nearest(pixel, palette)).first;
                indices.push_back(static_cast<std::uint8_t>(found->second));
            }
        }
        Lzw(indices, sink);
    }
    sink.Byte(0x3B);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(sink.bytes) == sink.bytes.size();
}

} // namespace skin
