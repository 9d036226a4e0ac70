/*
 * Writes small clips to disk and reads the bytes back to check the WAV header fields and the
 * samples. Two little-endian readers decode the fields on their own, without help from the writer
 * under test. The files go into a folder under the system's temp directory, which the test removes
 * at its end.
 */
#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/clip_library.h"

using namespace platform;

namespace {
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
  // The bytes promote to int, which a top byte of 128 or more shifted by 24 would overflow, so
  // that one is made unsigned first.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t le16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
}  // namespace

TEST(WavWriter, WritesA16BitMonoFile) {
  auto dir = std::filesystem::temp_directory_path() / "citybus_audio_test";
  std::filesystem::create_directories(dir);
  auto path = (dir / "clip.wav").string();
  AudioClip clip("c", 22050, {0.0f, 0.5f, -0.5f});
  ASSERT_TRUE(writeWav(path, clip));
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)), {});
  // 44 header bytes plus three samples of two bytes. Asserted so that the fixed offsets below stay
  // in range.
  ASSERT_EQ(b.size(), 44u + 6);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // Counts the bytes after this field: 50 - 8 = 42.
  EXPECT_EQ(le32(b, 4), 36u + 6);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(le16(b, 20), 1);  // PCM
  EXPECT_EQ(le16(b, 22), 1);  // mono
  EXPECT_EQ(le32(b, 24), 22050u);
  EXPECT_EQ(le16(b, 34), 16);
  EXPECT_EQ(le32(b, 40), 6u);
  // Samples start at byte 44, so the second is at 46; the cast restores the sign.
  EXPECT_EQ(static_cast<std::int16_t>(le16(b, 46)), 16384);
  EXPECT_EQ(static_cast<std::int16_t>(le16(b, 48)), -16384);

  // A developer's check with sox, when it happens to be installed.
  if (std::system("command -v sox >/dev/null 2>&1") == 0) {
    auto big = (dir / "horn.wav").string();
    ASSERT_TRUE(writeWav(big, *ClipLibrary::shared().get(clip_names::kHorn)));
    EXPECT_EQ(std::system(("sox --i " + big + " >/dev/null").c_str()), 0);
  }
  std::filesystem::remove_all(dir);
}

TEST(WavWriter, UnwritablePathFailsCleanly) {
  AudioClip clip("c", 22050, {0.0f});
  EXPECT_FALSE(writeWav("/nonexistent-dir/for/sure/clip.wav", clip));
}
