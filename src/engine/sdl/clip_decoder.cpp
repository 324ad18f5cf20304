/*
 * Decodes a clip's video into RGBA pictures one at a time, and its sound in one go into 16-bit
 * samples. Open gathers the container, the decoder and a reusable packet and frame in a State;
 * each NextPicture call then feeds packets to the decoder until a picture comes out, converts it
 * and returns it with its time. ReadSound shares none of that: it opens the file again, decodes
 * the audio stream and resamples it. FFmpeg handles sit in unique_ptrs, so an early return
 * releases whatever was opened. Opening problems come back as error text, while trouble during
 * decoding is logged.
 */
#include "engine/sdl/clip_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

#include "engine/log.h"

namespace freerun::engine {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

struct FormatDeleter {
  // The FFmpeg functions that take the address of a pointer also clear it; here that is only the
  // deleter's parameter, not the unique_ptr's own copy.
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ScaleDeleter {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct ResampleDeleter {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

using Format = std::unique_ptr<AVFormatContext, FormatDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

// The file's container, read far enough to know its streams.
Format OpenFormat(const std::filesystem::path& file, std::string& error) {
  AVFormatContext* raw = nullptr;
  const int opened = avformat_open_input(&raw, file.string().c_str(), nullptr, nullptr);
  if (opened < 0) {
    error = "cannot open " + file.string() + ": " + AvError(opened);
    return nullptr;
  }
  // Owned only from here on: a failed avformat_open_input leaves no context to free.
  Format format(raw);
  if (const int found = avformat_find_stream_info(format.get(), nullptr); found < 0) {
    error = file.string() + " has no readable streams: " + AvError(found);
    return nullptr;
  }
  return format;
}

// The decoder of the best stream of `type`; none (with `error` set) when there is none or it does not open.
Codec OpenStream(AVFormatContext& format, AVMediaType type, int& index, std::string& error) {
  const AVCodec* codec = nullptr;
  // The two -1 arguments ask for no particular stream and no related one, leaving the choice to
  // FFmpeg, which also picks the decoder.
  index = av_find_best_stream(&format, type, -1, -1, &codec, 0);
  if (index < 0 || !codec) {
    error = std::string("no ") + av_get_media_type_string(type) + " stream that can be decoded";
    return nullptr;
  }
  Codec context(avcodec_alloc_context3(codec));
  if (!context) {
    error = "out of memory";
    return nullptr;
  }
  const int copied = avcodec_parameters_to_context(context.get(), format.streams[index]->codecpar);
  // One thread: a clip decodes the same way everywhere, and the frame loop asks for one picture at a time.
  context->thread_count = 1;
  // A failed parameter copy skips the open and ends in the same error below.
  const int opened = copied < 0 ? copied : avcodec_open2(context.get(), codec, nullptr);
  if (opened < 0) {
    error = std::string("the ") + av_get_media_type_string(type) + " decoder does not open: " + AvError(opened);
    return nullptr;
  }
  return context;
}

}  // namespace

// What one open clip keeps between NextPicture calls. The packet and frame are allocated with the
// State and may be null, which Open checks before it hands out a decoder.
struct ClipDecoder::State {
  Format format;
  Codec video;
  int stream = -1;
  // Seconds per timestamp tick: at 1/25, a stamp of 50 is 2 s.
  double timeBase = 0;
  // In seconds, and subtracted from each stamp so that a stream starting late still plays from
  // about 0.
  double startTime = 0;
  Packet packet{av_packet_alloc()};
  Frame decoded{av_frame_alloc()};
  std::unique_ptr<SwsContext, ScaleDeleter> scale;
  // The pixel format `scale` was made for; -1 before the first picture.
  int scaleFormat = -1;
  // Set when the file has no more packets to give and the decoder is handing out the pictures it
  // still holds.
  bool flushing = false;
  // Final: once set, NextPicture returns nothing without touching the decoder.
  bool ended = false;
  std::uint64_t serial = 0;
  std::string name;
};

ClipDecoder::ClipDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

ClipDecoder::~ClipDecoder() = default;

std::unique_ptr<ClipDecoder> ClipDecoder::Open(const std::filesystem::path& file, std::string& error) {
  // The libraries' own notes would go to the console; what matters comes back as errors.
  av_log_set_level(AV_LOG_ERROR);
  auto state = std::make_unique<State>();
  state->name = file.filename().string();
  state->format = OpenFormat(file, error);
  if (!state->format) return nullptr;
  std::string streamError;
  state->video = OpenStream(*state->format, AVMEDIA_TYPE_VIDEO, state->stream, streamError);
  if (!state->video) {
    error = file.string() + ": " + streamError;
    return nullptr;
  }
  const AVCodecContext& video = *state->video;
  if (video.width <= 0 || video.height <= 0 || video.width > kMaxSide || video.height > kMaxSide) {
    error = file.string() + ": pictures of " + std::to_string(video.width) + " x " + std::to_string(video.height) +
            " pixels; at most " + std::to_string(kMaxSide) + " a side are played";
    return nullptr;
  }
  if (!state->packet || !state->decoded) {
    error = "out of memory";
    return nullptr;
  }
  const AVStream& stream = *state->format->streams[state->stream];
  state->timeBase = av_q2d(stream.time_base);
  state->startTime = stream.start_time != AV_NOPTS_VALUE ? static_cast<double>(stream.start_time) * state->timeBase : 0;
  return std::unique_ptr<ClipDecoder>(new ClipDecoder(std::move(state)));
}

int ClipDecoder::Width() const { return state_->video->width; }
int ClipDecoder::Height() const { return state_->video->height; }

double ClipDecoder::Duration() const {
  const AVFormatContext& format = *state_->format;
  // The container counts in units of 1 / AV_TIME_BASE s, so 2500000 gives 2.5. An unknown length
  // comes out as 0.
  return format.duration > 0 ? static_cast<double>(format.duration) / AV_TIME_BASE : 0;
}

bool ClipDecoder::Ended() const { return state_->ended; }

std::optional<ClipDecoder::Picture> ClipDecoder::NextPicture() {
  State& s = *state_;
  // The decoder is asked first and fed only when it wants more, because one packet may give no
  // picture yet or release several.
  while (!s.ended) {
    const int received = avcodec_receive_frame(s.video.get(), s.decoded.get());
    if (received == 0) {
      const AVFrame& frame = *s.decoded;
      // A picture whose size changed mid-clip is held to the sizes checked at the start.
      if (frame.width != s.video->width || frame.height != s.video->height) {
        Log::Warning("Video " + s.name + ": a picture of another size ends the clip");
        s.ended = true;
        break;
      }
      if (!s.scale || s.scaleFormat != frame.format) {
        s.scale.reset(sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                                     frame.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        s.scaleFormat = frame.format;
        if (!s.scale) {
          Log::Warning("Video " + s.name + ": its pictures cannot be converted");
          s.ended = true;
          break;
        }
      }
      auto picture = std::make_shared<VideoFrame>();
      picture->width = frame.width;
      picture->height = frame.height;
      // Four bytes a pixel with no padding between rows: 640 x 480 takes 1228800 bytes. The casts
      // come first so that the product is not computed in int.
      picture->rgba.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 4);
      // RGBA is a packed format, so only the first plane and stride are used.
      std::uint8_t* planes[4] = {picture->rgba.data(), nullptr, nullptr, nullptr};
      int strides[4] = {frame.width * 4, 0, 0, 0};
      sws_scale(s.scale.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
      picture->serial = ++s.serial;
      const std::int64_t stamp = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
      const double time = stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp) * s.timeBase - s.startTime : 0;
      // `frame` is this same frame, so its size and stamp must be read before this line.
      av_frame_unref(s.decoded.get());
      // A stamp earlier than the stream's start would give a negative time and is held at 0.
      return Picture{std::max(0.0, time), std::move(picture)};
    }
    if (received == AVERROR_EOF) {
      s.ended = true;
      break;
    }
    if (received != AVERROR(EAGAIN)) {
      Log::Warning("Video " + s.name + ": a picture does not decode: " + AvError(received));
      s.ended = true;
      break;
    }
    // The decoder wants input but the file has run out, so going on would loop forever.
    if (s.flushing) {
      s.ended = true;
      break;
    }
    // The decoder wants more: the next packet of the picture stream, or the end.
    const int read = av_read_frame(s.format.get(), s.packet.get());
    if (read < 0) {
      // A read error is treated like the end of the file. The null packet tells the decoder to
      // give out its delayed pictures, which the loop collects until AVERROR_EOF.
      s.flushing = true;
      avcodec_send_packet(s.video.get(), nullptr);
      continue;
    }
    if (s.packet->stream_index == s.stream) {
      const int sent = avcodec_send_packet(s.video.get(), s.packet.get());
      // A rejected packet is logged and passed over; the clip goes on with the next one.
      if (sent < 0 && sent != AVERROR(EAGAIN)) Log::Warning("Video " + s.name + ": a damaged packet: " + AvError(sent));
    }
    // Done for packets of other streams too, since the same packet is filled again on the next
    // read.
    av_packet_unref(s.packet.get());
  }
  return std::nullopt;
}

std::optional<ClipSound> ClipDecoder::ReadSound(const std::filesystem::path& file, int rate, int channels,
                                                std::string& error) {
  av_log_set_level(AV_LOG_ERROR);
  // Mono or stereo only: 0 becomes 1 and 6 becomes 2.
  channels = std::clamp(channels, 1, 2);
  Format format = OpenFormat(file, error);
  if (!format) return std::nullopt;
  int stream = -1;
  // Kept apart from `error`, which stays untouched when no audio decoder is opened, unlike after a
  // failed open of the file.
  std::string streamError;
  Codec audio = OpenStream(*format, AVMEDIA_TYPE_AUDIO, stream, streamError);
  if (!audio) return std::nullopt;  // a silent clip
  AVChannelLayout out = {};
  av_channel_layout_default(&out, channels);
  AVChannelLayout in = {};
  // A decoder that does not state its channels is taken as mono.
  if (audio->ch_layout.nb_channels > 0) {
    av_channel_layout_copy(&in, &audio->ch_layout);
  } else {
    av_channel_layout_default(&in, 1);
  }
  SwrContext* raw = nullptr;
  const int made = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, rate, &in, audio->sample_fmt,
                                       audio->sample_rate, 0, nullptr);
  // The resampler holds its own copies of the layouts, so both go before the result is checked.
  av_channel_layout_uninit(&in);
  av_channel_layout_uninit(&out);
  std::unique_ptr<SwrContext, ResampleDeleter> resample(raw);
  if (made < 0 || swr_init(resample.get()) < 0) {
    error = file.string() + ": its sound cannot be converted";
    return std::nullopt;
  }
  ClipSound sound;
  sound.rate = rate;
  sound.channels = channels;
  // Counts single samples, not sample pairs: a cap of 10 s at 48000 Hz in stereo would be 960000.
  // Being a multiple of `channels`, it never cuts through a pair.
  const std::size_t limit = static_cast<std::size_t>(kMaxSoundSeconds * rate) * static_cast<std::size_t>(channels);
  Packet packet(av_packet_alloc());
  Frame frame(av_frame_alloc());
  if (!packet || !frame) {
    error = "out of memory";
    return std::nullopt;
  }
  bool cut = false;
  const auto drain = [&]() {
    while (!cut && avcodec_receive_frame(audio.get(), frame.get()) == 0) {
      // An upper bound per channel, so the vector is grown by it and then shrunk to what was
      // converted. With 1000 stereo samples held and room for 600, it grows to 2200; 512 converted
      // leaves 2024.
      const int room = swr_get_out_samples(resample.get(), frame->nb_samples);
      if (room > 0) {
        const std::size_t at = sound.samples.size();
        sound.samples.resize(at + static_cast<std::size_t>(room) * static_cast<std::size_t>(channels));
        // Taken after the resize, which may have moved the samples.
        auto* target = reinterpret_cast<std::uint8_t*>(sound.samples.data() + at);
        const int converted = swr_convert(resample.get(), &target, room,
                                          const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        // A failed conversion returns a negative count, and the vector goes back to its old
        // length.
        sound.samples.resize(at + static_cast<std::size_t>(std::max(converted, 0)) * static_cast<std::size_t>(channels));
      }
      av_frame_unref(frame.get());
      if (sound.samples.size() >= limit) {
        sound.samples.resize(limit);
        cut = true;
      }
    }
  };
  while (!cut && av_read_frame(format.get(), packet.get()) >= 0) {
    // Drained after each accepted packet, which makes room in the decoder for the next one.
    if (packet->stream_index == stream && avcodec_send_packet(audio.get(), packet.get()) >= 0) drain();
    av_packet_unref(packet.get());
  }
  if (!cut) {
    // The null packet releases frames the decoder still holds; after a cut they would be dropped
    // anyway.
    avcodec_send_packet(audio.get(), nullptr);
    drain();
  }
  if (cut) {
    Log::Warning("Video " + file.filename().string() + ": the sound is cut at its first " +
                 std::to_string(static_cast<int>(kMaxSoundSeconds)) + " s");
  }
  return sound;
}

}  // namespace freerun::engine
