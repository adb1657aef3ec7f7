/*
 * Builds WAV files byte by byte in memory and checks what the clip reader makes of them: the exact
 * samples of good input, or a null clip plus a message for bad input. A table of broken files
 * drives the refusals, and seeded random damage covers what the table does not name. Clips made
 * straight from samples meet similar limits on rate, channels and length. The last tests read real
 * files, so they need the content folder and a writable temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include <unistd.h>

#include "platform/audio.h"
#include "wav_builder.h"

namespace gp {
namespace {

using test::Bytes;
using test::Chunk;
using test::FormatBody;
using test::Riff;
using test::WavFormat;

// One broken file. The message is only a fragment, because the full error also carries the clip's
// name in front.
struct BadWavCase {
  const char* label;
  Bytes bytes;
  const char* message;  // expected inside the error
};

// The fixed seed gives the same 300 bytes on every run, so a failure can be repeated. The cast
// keeps the low 8 bits of each 32-bit number.
Bytes Garbage() {
  std::mt19937 rng(7);
  Bytes b(300);
  for (auto& byte : b)
    byte = static_cast<std::uint8_t>(rng());
  return b;
}

// Puts one format in front of plain data in an otherwise well-formed file, so that a refusal can
// be traced to the format or to the data passed in.
Bytes WithFormat(WavFormat f, const Bytes& data = Bytes(64, 0x10)) {
  return Riff({Chunk("fmt ", FormatBody(f)), Chunk("data", data)});
}

// Each format below changes only the fields that its case needs and leaves the rest at their
// defaults, which are mono and 16 bits. The cuts of the good file follow the RIFF layout: 12 bytes
// are the file header alone, while 30 bytes add the 8-byte chunk header and only 10 bytes of the
// format body.
std::vector<BadWavCase> BadWavCases() {
  const Bytes good = test::SimpleWav(std::vector<std::int16_t>(100, 1000));
  WavFormat float_format;
  float_format.tag = 3;
  float_format.bits = 32;
  WavFormat bits24;
  bits24.bits = 24;
  WavFormat six_channels;
  six_channels.channels = 6;
  WavFormat zero_rate;
  zero_rate.rate = 0;
  WavFormat huge_rate;
  huge_rate.rate = 4000000000u;
  // A mono 16-bit frame takes 2 bytes, so an alignment of 3 contradicts the other fields.
  WavFormat bad_align;
  bad_align.block_align = 3;
  // At 1 Hz, mono and 8 bits, each byte lasts one second. The 601 data bytes used below are
  // therefore 601 seconds, one past the limit, without needing a large file.
  WavFormat one_hertz;
  one_hertz.rate = 1;
  one_hertz.bits = 8;
  // A stereo 16-bit frame takes 4 bytes, so the 3 data bytes used below hold no whole frame and
  // count as no samples.
  WavFormat stereo;
  stereo.channels = 2;
  return {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"garbage", Garbage(), "not a RIFF/WAVE file"},
      {"cut after the RIFF header", Bytes(good.begin(), good.begin() + 12), "no format chunk"},
      {"cut inside the format chunk", Bytes(good.begin(), good.begin() + 30),
       "the format chunk is truncated"},
      {"cut inside the data", Bytes(good.begin(), good.end() - 10), "the data chunk is truncated"},
      {"data size near 4 GiB",
       Riff({Chunk("fmt ", FormatBody({})), Chunk("data", Bytes(8), 0xFFFFFFF0u)}),
       "the data chunk is truncated"},
      {"no format chunk", Riff({Chunk("data", Bytes(64))}), "no format chunk"},
      {"no data chunk", Riff({Chunk("fmt ", FormatBody({}))}), "no data chunk"},
      {"short format chunk", Riff({Chunk("fmt ", Bytes(10)), Chunk("data", Bytes(64))}),
       "the format chunk is too short"},
      {"float samples", WithFormat(float_format), "unsupported format tag 3"},
      {"extensible float",
       Riff({Chunk("fmt ", test::ExtensibleFormatBody({}, 3)), Chunk("data", Bytes(64))}),
       "unsupported extensible sub-format"},
      {"24-bit samples", WithFormat(bits24), "24-bit samples"},
      {"six channels", WithFormat(six_channels), "6 channels"},
      {"zero rate", WithFormat(zero_rate), "sample rate 0 Hz is out of range"},
      {"huge rate", WithFormat(huge_rate), "out of range"},
      {"wrong block alignment", WithFormat(bad_align), "block alignment"},
      {"no samples", WithFormat({}, Bytes{}), "the clip has no samples"},
      {"less than one stereo frame", WithFormat(stereo, Bytes(3)), "the clip has no samples"},
      {"over ten minutes", WithFormat(one_hertz, Bytes(601, 0x80)), "longer than 600 seconds"},
  };
}

TEST(AudioClipWav, RefusesBadFilesWithAClearMessage) {
  for (const BadWavCase& c : BadWavCases()) {
    SCOPED_TRACE(c.label);
    std::string error;
    EXPECT_EQ(AudioClip::FromWav(c.bytes, "clip", &error), nullptr);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // error begins with the clip's name.
    EXPECT_EQ(error.rfind("clip: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(AudioClipWav, ReadsMono16BitSamples) {
  // Includes both ends of the 16-bit range, where a wrong sign or byte order would show.
  const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 5};
  std::string error;
  auto clip = AudioClip::FromWav(test::SimpleWav(samples, 8000), "tone", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Name(), "tone");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->SampleRate(), 8000);
  EXPECT_EQ(clip->Samples(), samples);
}

// 8-bit WAV samples are unsigned with their middle at 128, and widening computes (byte - 128) *
// 256. So 0x80 gives 0, 0xFF gives 127 * 256 = 32512, 0x00 gives -32768 and 0x81 gives 256. The
// fifth byte, 0x7F, has no right-hand partner.
TEST(AudioClipWav, WidensStereo8BitSamples) {
  WavFormat f;
  f.channels = 2;
  f.bits = 8;
  f.rate = 11025;
  // An odd-sized chunk before the format (padded to even) and data before nothing else.
  const Bytes bytes = Riff({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", FormatBody(f)),
                            Chunk("data", Bytes{0x80, 0xFF, 0x00, 0x81, 0x7F})});
  std::string error;
  auto clip = AudioClip::FromWav(bytes, "bytes", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->FrameCount(), 2u);  // the trailing half frame is dropped
  EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{0, 32512, -32768, 256}));
}

TEST(AudioClipWav, AnUnknownDataSizeTakesTheDataToTheEndOfTheFile) {
  // As a streaming writer leaves a file: both sizes at 0xFFFFFFFF, an odd byte at the end.
  Bytes bytes = Riff({Chunk("fmt ", FormatBody({})), Chunk("LIST", Bytes(4, 'i'))});
  // Three samples take 6 bytes, and the 0x55 added below makes 7. The reader has to run to the end
  // of the file and still drop the lone byte.
  const Bytes samples = test::Pcm16({7, -7, 300});
  const Bytes data = Chunk("data", samples, 0xFFFFFFFFu);
  // Appended after the RIFF wrapper is built, so the data chunk is the last thing in the file and
  // its unknown size can only mean the rest of it.
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.push_back(0x55);
  std::fill(bytes.begin() + 4, bytes.begin() + 8, 0xFF);  // the RIFF size
  std::string error;
  auto clip = AudioClip::FromWav(bytes, "stream", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{7, -7, 300}));
}

// The data comes first, so the reader cannot interpret it until it has also found the format. Four
// samples in two channels make 2 frames.
TEST(AudioClipWav, ReadsExtensiblePcmWithDataBeforeFormat) {
  WavFormat f;
  f.channels = 2;
  const Bytes bytes = Riff(
      {Chunk("data", test::Pcm16({1, 2, 3, 4})), Chunk("fmt ", test::ExtensibleFormatBody(f, 1))});
  std::string error;
  auto clip = AudioClip::FromWav(bytes, "ext", &error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->FrameCount(), 2u);
  EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(AudioClipWav, SurvivesEveryTruncationAndRandomDamage) {
  const Bytes good = test::SimpleWav(std::vector<std::int16_t>(40, -7));
  auto check = [](const Bytes& bytes) {
    std::string error;
    auto clip = AudioClip::FromWav(bytes, "damaged", &error);
    // Either a clip that holds whole frames or a message, never both or neither.
    if (clip) {
      EXPECT_TRUE(error.empty());
      EXPECT_GT(clip->FrameCount(), 0u);
    } else {
      EXPECT_FALSE(error.empty());
    }
  };
  // Tries every length from 0 up to one byte short of the whole file.
  for (std::size_t n = 0; n < good.size(); ++n)
    check(Bytes(good.begin(), good.begin() + n));
  std::mt19937 rng(42);
  // Each round overwrites one to four bytes of a fresh copy. A new byte may equal the old one or
  // land in sample data, so a valid clip is an acceptable result here.
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = good;
    const int flips = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < flips; ++i)
      bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
    check(bytes);
  }
}

// Length counts frames, not samples: 11025 / 22050 is 0.5 s, and 88200 stereo samples are 44100
// frames, or 1 s.
TEST(AudioClip, LengthIsFramesOverRate) {
  auto mono = AudioClip::FromSamples("mono", 22050, 1, std::vector<std::int16_t>(11025));
  auto stereo = AudioClip::FromSamples("stereo", 44100, 2, std::vector<std::int16_t>(88200));
  ASSERT_NE(mono, nullptr);
  ASSERT_NE(stereo, nullptr);
  EXPECT_FLOAT_EQ(mono->Length(), 0.5f);
  EXPECT_FLOAT_EQ(stereo->Length(), 1.0f);
}

TEST(AudioClip, FromSamplesRefusesWhatCannotPlay) {
  struct Case {
    int rate;
    int channels;
    std::size_t samples;
    const char* message;
  };
  // Each row breaks one rule only. Nine samples divide evenly into 3 channels, so just the channel
  // count is wrong there, and 6001 samples at 10 Hz last 600.1 s, barely over the limit.
  const Case cases[] = {
      {22050, 0, 10, "0 channels"},
      {22050, 3, 9, "3 channels"},
      {0, 1, 10, "out of range"},
      {22050, 1, 0, "no samples"},
      {22050, 2, 3, "whole number of frames"},
      {10, 1, 6001, "longer than 600 seconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string error;
    EXPECT_EQ(AudioClip::FromSamples("x", c.rate, c.channels, std::vector<std::int16_t>(c.samples),
                                     &error),
              nullptr);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// A sound that is missing, renamed or exported in another format fails here under its own name.
// The clip takes its name from the file name without the extension.
TEST(AudioClipWav, LoadsEveryGameSound) {
  const std::filesystem::path dir = std::filesystem::path(GEMPAINT_CONTENT_DIR) / "sounds";
  const char* names[] = {
      "DiamongPlacing_1",   "DiamongPlacing_2", "DiamongPlacing_3", "confetti",
      "CloseButton",        "PlayButton",       "GalleryButton",    "SettingsPanelButtons",
      "NumSelectionButton", "StickSelection",   "DiamondsComplete", "FinishPanelOpen",
      "GemArtPlaced",       "ProductMoveIn",    "Capture",          "BackgroundMusic"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string error;
    auto clip = AudioClip::LoadWav(dir / (std::string(name) + ".wav"), &error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->Name(), name);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_GT(clip->Length(), 0.05f);
    EXPECT_LT(clip->Length(), 8.5f);
  }
  // Loads without an error string, which is optional.
  auto music = AudioClip::LoadWav(dir / "BackgroundMusic.wav");
  ASSERT_NE(music, nullptr);
  EXPECT_FLOAT_EQ(music->Length(), 8.0f);
}

TEST(AudioClipWav, LoadWavNamesTheFileInItsErrors) {
  std::string error;
  EXPECT_EQ(AudioClip::LoadWav("/nonexistent/sound.wav", &error), nullptr);
  EXPECT_EQ(error.rfind("/nonexistent/sound.wav: cannot read the file", 0), 0u) << error;

  // The process id keeps test runs going on at the same time from sharing this file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("gp_audio_not_a_wav_" + std::to_string(::getpid()) + ".wav");
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("hello, not a sound", f);
    std::fclose(f);
  }
  EXPECT_EQ(AudioClip::LoadWav(path, &error), nullptr);
  // The string still held the previous error, so full equality also shows that a new message
  // replaces the old one.
  EXPECT_EQ(error, path.string() + ": not a RIFF/WAVE file");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace gp
