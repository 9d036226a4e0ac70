/*
 * Writes a clip's samples to disk as a fixed 44-byte header followed by 16-bit mono data. The
 * samples are converted before the header goes out, because the header states their byte count.
 * Every number passes through put16(), directly or by way of put32(), which fixes the byte order
 * in one place.
 */
#include "platform/audio/wav_writer.h"

#include <cstdint>
#include <fstream>

#include "platform/core/log.h"

namespace platform {

namespace {
void put16(std::ofstream& f, std::uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
  // Low half first, matching put16(), so the file is little-endian on any host: 16 becomes bytes
  // 16, 0, 0, 0.
  put16(f, static_cast<std::uint16_t>(v & 0xffff));
  put16(f, static_cast<std::uint16_t>(v >> 16));
}
}  // namespace

bool writeWav(const std::string& path, const AudioClip& clip) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    log::error("writeWav: cannot open '" + path + "' for writing");
    return false;
  }
  std::vector<std::int16_t> pcm = clip.toPcm16();
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
  const std::uint32_t rate = static_cast<std::uint32_t>(clip.sampleRate());
  f.write("RIFF", 4);
  // The size leaves out the first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  put32(f, 36 + dataBytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);  // fmt chunk size
  put16(f, 1);   // PCM
  put16(f, 1);   // mono
  put32(f, rate);
  put32(f, rate * 2);  // bytes per second
  put16(f, 2);         // bytes per frame
  put16(f, 16);        // bits per sample
  f.write("data", 4);
  put32(f, dataBytes);
  for (std::int16_t s : pcm) put16(f, static_cast<std::uint16_t>(s));
  if (!f) {
    log::error("writeWav: writing '" + path + "' failed");
    return false;
  }
  return true;
}

}  // namespace platform
