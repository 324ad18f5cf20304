/*
 * Packs solved frames into the binary frame format in memory, then writes the whole buffer in one
 * call. One frame of two points takes 4 + 1 + 4 + 2 * 12 = 33 bytes.
 */
#include "frame_file.h"

#include <bit>

#include "foundation/cipher/file_utils.h"

namespace freerun::tools {

namespace {

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Shifting out the low byte first gives the same bytes on any host: 258 becomes 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutF32(std::vector<std::uint8_t>& out, double v) { PutU32(out, std::bit_cast<std::uint32_t>(static_cast<float>(v))); }

}  // namespace

std::vector<std::uint8_t> EncodeFrames(const std::vector<FramePoints>& frames) {
  std::vector<std::uint8_t> out;
  PutU32(out, static_cast<std::uint32_t>(frames.size()));
  for (const FramePoints& frame : frames) {
    out.push_back(0);
    PutU32(out, static_cast<std::uint32_t>(frame.size()));
    for (const Vector3d& p : frame) {
      PutF32(out, p.X);
      PutF32(out, p.Y);
      PutF32(out, p.Z);
    }
  }
  return out;
}

void WriteFrameFile(const std::filesystem::path& path, const std::vector<FramePoints>& frames) {
  // A bare file name has no parent path, so there is no folder to make.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  FileUtils::WriteAllBytes(path, EncodeFrames(frames), FileAccess::AsUmaskGives);
}

}  // namespace freerun::tools
