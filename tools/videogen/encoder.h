#pragma once
// Writes a clip file with the system's libav libraries: RGBA pictures at a fixed rate as MPEG-4 part 2 video
// and mono float samples as AAC sound, in the container the file's extension names (.mp4). Both encoders are
// the libraries' own, run bit-exact on one thread, so the same pictures and sound give the same file.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace freerun::tools {

struct ClipFormat {
  int width = 640;
  int height = 360;
  int fps = 24;
  // MPEG-4 quantiser, 2 (finest) to 31: a fixed quality, so still scenes take few bytes.
  int videoQuality = 9;
  int soundRate = 22050;
  int soundBitRate = 64000;
};

class ClipEncoder {
 public:
  // None, with `error` set, when the file or an encoder cannot be opened.
  static std::unique_ptr<ClipEncoder> Open(const std::filesystem::path& file, const ClipFormat& format,
                                           std::string& error);
  ~ClipEncoder();
  ClipEncoder(const ClipEncoder&) = delete;
  ClipEncoder& operator=(const ClipEncoder&) = delete;

  // The next picture: width x height RGBA, rows from the top. The sound due by its time goes first.
  bool AddPicture(const std::vector<std::uint8_t>& rgba, std::string& error);
  // Sound for the whole clip, -1 to 1 at the format's rate; given before the pictures.
  void SetSound(std::vector<float> samples) { sound_ = std::move(samples); }
  // Writes what is left of the sound, flushes both encoders and closes the file.
  bool Finish(std::string& error);

 private:
  struct State;
  explicit ClipEncoder(std::unique_ptr<State> state);
  bool WriteSoundUntil(double seconds, std::string& error);

  std::unique_ptr<State> state_;
  std::vector<float> sound_;
};

}  // namespace freerun::tools
