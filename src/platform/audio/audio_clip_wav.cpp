// WAV reading for AudioClip. Every size and offset in the file is checked against the bytes
// actually present, so corrupt, truncated or hostile files end in an error message.
#include <array>
#include <cstring>
#include <optional>

#include "platform/audio.h"
#include "platform/files.h"

namespace gp {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kSizeUnknown = 0xFFFFFFFFu;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail of the KSDATAFORMAT_SUBTYPE_PCM GUID, after its leading 16-bit format code.
constexpr std::array<std::uint8_t, 14> kPcmSubformatTail = {
    0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Reads little-endian whatever the machine's byte order. The caller must have checked that two
// bytes are there.
std::uint16_t U16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes, which is why the format chunk's id is written with a trailing
// space.
bool IsId(const std::uint8_t* p, const char* id) {
  return std::memcmp(p, id, 4) == 0;
}

struct Format {
  int channels = 0;
  int sample_rate = 0;
  int bits = 0;
  int block_align = 0;
};

struct Decoded {
  Format format;
  std::vector<std::int16_t> samples;
};

// Reads the fmt chunk body; returns an empty message when the format is one we play.
std::string ReadFormat(std::span<const std::uint8_t> body, Format& format) {
  if (body.size() < 16) return "the format chunk is too short";
  const std::uint16_t tag = U16(&body[0]);
  if (tag == kFormatExtensible) {
    // The sub-format GUID fills bytes 24 to 39: a 16-bit format code, then the 14-byte tail
    // compared below.
    if (body.size() < 40) return "the extensible format chunk is too short";
    const std::uint16_t sub_tag = U16(&body[24]);
    if (sub_tag != kFormatPcm ||
        std::memcmp(&body[26], kPcmSubformatTail.data(), kPcmSubformatTail.size()) != 0) {
      return "unsupported extensible sub-format (only PCM is read)";
    }
  } else if (tag != kFormatPcm) {
    return "unsupported format tag " + std::to_string(tag) + " (only PCM is read)";
  }
  format.channels = U16(&body[2]);
  const std::uint32_t rate = U32(&body[4]);
  format.block_align = U16(&body[12]);
  format.bits = U16(&body[14]);
  if (format.channels != 1 && format.channels != 2) {
    return std::to_string(format.channels) + " channels (only mono or stereo)";
  }
  if (format.bits != 8 && format.bits != 16) {
    return std::to_string(format.bits) + "-bit samples (only 8 or 16 bits)";
  }
  // Checked while still unsigned, so a huge rate cannot turn negative in the conversion to int.
  if (rate < 1 || rate > 384000)
    return "sample rate " + std::to_string(rate) + " Hz is out of range";
  format.sample_rate = static_cast<int>(rate);
  // Stereo at 16 bits must give 2 * 16 / 8 = 4. Passing this also means the alignment is between 1
  // and 4, so Decode can divide by it.
  if (format.block_align != format.channels * format.bits / 8) {
    return "the block alignment does not match the channels and sample size";
  }
  return {};
}

// Decodes the whole file; returns the message of the first fault, or an empty one.
std::string Decode(std::span<const std::uint8_t> bytes, Decoded& out) {
  // The RIFF size in bytes 4 to 7 is not consulted; the bounds below come from the real byte
  // count.
  if (bytes.size() < 12 || !IsId(&bytes[0], "RIFF") || !IsId(&bytes[8], "WAVE")) {
    return "not a RIFF/WAVE file";
  }
  std::optional<std::span<const std::uint8_t>> fmt;
  std::optional<std::span<const std::uint8_t>> data;
  // Held in 64 bits so that adding a 32-bit chunk size cannot wrap around and send the walk
  // backwards.
  std::uint64_t offset = 12;
  // Only records where the two chunks lie, so they may come in either order with others between
  // them. The walk ends once both are found, or when fewer than 8 bytes remain for a chunk header.
  while (offset + 8 <= bytes.size() && !(fmt && data)) {
    const std::uint8_t* header = &bytes[static_cast<std::size_t>(offset)];
    std::uint64_t size = U32(header + 4);
    const std::uint64_t body = offset + 8;
    const bool is_fmt = IsId(header, "fmt ");
    const bool is_data = IsId(header, "data");
    // A writer that streams leaves the size at its largest value: the data runs to the end.
    if (is_data && size == kSizeUnknown) size = bytes.size() - body;
    // The loop condition guarantees body <= bytes.size(), so this subtraction cannot wrap; adding
    // size to body and comparing would be the same test.
    if (size > bytes.size() - body) {
      if (is_data) return "the data chunk is truncated";
      if (is_fmt) return "the format chunk is truncated";
      break;  // a damaged trailing chunk we would not read anyway
    }
    const auto chunk =
        bytes.subspan(static_cast<std::size_t>(body), static_cast<std::size_t>(size));
    if (is_fmt && !fmt) fmt = chunk;
    if (is_data && !data) data = chunk;
    // A 5-byte chunk whose body starts at 20 puts the next header at 26. If the padding byte is
    // missing at the end of the file, the offset passes the end and the loop stops.
    offset = body + size + (size & 1);  // chunks are padded to an even length
  }
  if (!fmt) return "no format chunk";
  // The format is validated before the data is touched, because the frame size and sample width
  // used below come from it.
  if (std::string why = ReadFormat(*fmt, out.format); !why.empty()) return why;
  if (!data) return "no data chunk";

  const Format& f = out.format;
  // Rounds down, so a partial last frame is dropped: 10 bytes at 4 bytes a frame give 2 frames and
  // the last 2 bytes are ignored. The sample count is therefore always a whole number of frames.
  const std::size_t frames = data->size() / static_cast<std::size_t>(f.block_align);
  if (frames == 0) return "the clip has no samples";
  // Tested before the resize, so an overlong clip is refused without allocating room for its
  // samples.
  if (static_cast<double>(frames) / f.sample_rate > AudioClip::kMaxSeconds) {
    return "the clip is longer than " + std::to_string(static_cast<int>(AudioClip::kMaxSeconds)) +
           " seconds";
  }
  const std::size_t count = frames * static_cast<std::size_t>(f.channels);
  out.samples.resize(count);
  const std::uint8_t* p = data->data();
  for (std::size_t i = 0; i < count; ++i) {
    if (f.bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128, so they are recentred and scaled to 16
      // bits: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
      out.samples[i] = static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256);
    } else {
      out.samples[i] = static_cast<std::int16_t>(U16(p + 2 * i));
    }
  }
  return {};
}

// Shared end of both loaders. Decoding faults are reported under shown_name, which may differ from
// the clip's own name; FromSamples then applies its own checks and makes the clip.
AudioClipPtr Build(std::span<const std::uint8_t> bytes, std::string name,
                   const std::string& shown_name, std::string* error) {
  Decoded decoded;
  if (std::string why = Decode(bytes, decoded); !why.empty()) {
    if (error) *error = shown_name + ": " + why;
    return nullptr;
  }
  return AudioClip::FromSamples(std::move(name), decoded.format.sample_rate,
                                decoded.format.channels, std::move(decoded.samples), error);
}

}  // namespace

AudioClipPtr AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                std::string* error) {
  // Copied first, because name is moved into the clip while messages still need the text.
  const std::string shown = name;
  return Build(bytes, std::move(name), shown, error);
}

AudioClipPtr AudioClip::LoadWav(const std::filesystem::path& path, std::string* error) {
  // Messages show the full path, while the clip itself gets only the stem: "a/click.wav" becomes
  // "click".
  const std::string shown = path.string();
  std::string why;
  const auto bytes = ReadRegularFile(path, kMaxFileBytes, &why);
  if (!bytes) {
    if (error) *error = shown + ": cannot read the file (" + why + ")";
    return nullptr;
  }
  return Build(*bytes, path.stem().string(), shown, error);
}

}  // namespace gp
