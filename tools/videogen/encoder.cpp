/*
 * Encodes RGBA pictures and mono sound into one container file through libav. Open builds the
 * encoders, streams and reusable frames and writes the header; each AddPicture first encodes the
 * sound due by the end of that picture, then the picture itself. Both paths go through
 * State::Encode, which moves finished packets to the muxer. Finish must come last: it writes the
 * remaining sound, drains the encoders and adds the trailer.
 */
#include "encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace freerun::tools {

namespace {

// Turns a libav error code into readable text for the `error` strings.
std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

// Owns the libav objects of one clip. Open fills it step by step, so a failure part way just drops
// it and the destructor releases what exists.
struct ClipEncoder::State {
  ClipFormat format;
  std::filesystem::path file;
  AVFormatContext* output = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* samples = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  // Pictures sent so far, which is also the next picture's timestamp.
  std::int64_t pictures = 0;
  // Samples sent so far, counted in whole frames, so it can end up beyond the size of the sound.
  std::int64_t soundWritten = 0;
  bool headerWritten = false;

  // The libav free functions used here accept members that are still null. The file handle is
  // closed before the context that holds it is freed.
  ~State() {
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&picture);
    av_frame_free(&samples);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (output) {
      if (output->pb) avio_closep(&output->pb);
      avformat_free_context(output);
    }
  }

  // Sends `frame` (null: the end) to `codec` and writes every packet that comes out.
  bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    if (const int sent = avcodec_send_frame(codec, frame); sent < 0) {
      error = "encoding failed: " + AvError(sent);
      return false;
    }
    while (true) {
      const int received = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another frame before it gives more; EOF means it is drained
      // after the null frame. Neither is a failure.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
      if (received < 0) {
        error = "encoding failed: " + AvError(received);
        return false;
      }
      // The encoder counts in pictures or samples, the container in its own ticks. With 24
      // pictures a second and a stream tick of 1/12288 s, picture 12 becomes 6144.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer takes over the packet's data and leaves `packet` blank, ready for the next
      // receive. It may hold packets back to order the two streams by time.
      const int written = av_interleaved_write_frame(output, packet);
      if (written < 0) {
        error = "cannot write " + file.string() + ": " + AvError(written);
        return false;
      }
    }
  }
};

ClipEncoder::ClipEncoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is complete, because unique_ptr has to be able to delete it.
ClipEncoder::~ClipEncoder() = default;

std::unique_ptr<ClipEncoder> ClipEncoder::Open(const std::filesystem::path& file, const ClipFormat& format,
                                               std::string& error) {
  auto s = std::make_unique<State>();
  s->format = format;
  s->file = file;
  if (const int made = avformat_alloc_output_context2(&s->output, nullptr, nullptr, file.string().c_str()); made < 0) {
    error = "no container for " + file.string() + ": " + AvError(made);
    return nullptr;
  }
  s->output->flags |= AVFMT_FLAG_BITEXACT;
  // Containers such as MP4 keep the codec headers in one place in the file. Each encoder must be
  // told so before it is opened.
  const bool globalHeader = (s->output->oformat->flags & AVFMT_GLOBALHEADER) != 0;

  const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!videoCodec || !audioCodec) {
    error = "the MPEG-4 or AAC encoder is missing from libavcodec";
    return nullptr;
  }
  s->video = avcodec_alloc_context3(videoCodec);
  s->audio = avcodec_alloc_context3(audioCodec);
  s->picture = av_frame_alloc();
  s->samples = av_frame_alloc();
  s->packet = av_packet_alloc();
  if (!s->video || !s->audio || !s->picture || !s->samples || !s->packet) {
    error = "out of memory";
    return nullptr;
  }

  AVCodecContext& video = *s->video;
  video.width = format.width;
  video.height = format.height;
  // One tick is one picture, so timestamps are plain picture numbers.
  video.time_base = {1, format.fps};
  video.framerate = {format.fps, 1};
  video.pix_fmt = AV_PIX_FMT_YUV420P;
  video.flags |= AV_CODEC_FLAG_QSCALE;
  // Quantisers are passed in libav's lambda units: 9 becomes 9 * 118 = 1062.
  video.global_quality = FF_QP2LAMBDA * format.videoQuality;
  // A key frame at least once a second, which bounds how far a player must decode after a seek.
  video.gop_size = format.fps;
  video.max_b_frames = 0;
  video.thread_count = 1;
  video.flags |= AV_CODEC_FLAG_BITEXACT;
  if (globalHeader) video.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(&video, videoCodec, nullptr); opened < 0) {
    error = "the video encoder does not open: " + AvError(opened);
    return nullptr;
  }

  AVCodecContext& audio = *s->audio;
  audio.sample_fmt = AV_SAMPLE_FMT_FLTP;
  audio.sample_rate = format.soundRate;
  av_channel_layout_default(&audio.ch_layout, 1);
  audio.bit_rate = format.soundBitRate;
  // One tick is one sample, so a sound frame's timestamp is the index of its first sample.
  audio.time_base = {1, format.soundRate};
  audio.thread_count = 1;
  audio.flags |= AV_CODEC_FLAG_BITEXACT;
  if (globalHeader) audio.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (const int opened = avcodec_open2(&audio, audioCodec, nullptr); opened < 0) {
    error = "the sound encoder does not open: " + AvError(opened);
    return nullptr;
  }

  s->videoStream = avformat_new_stream(s->output, nullptr);
  s->audioStream = avformat_new_stream(s->output, nullptr);
  if (!s->videoStream || !s->audioStream) {
    error = "out of memory";
    return nullptr;
  }
  // Only a request: writing the header may change a stream's time base, so Encode reads it from
  // the stream each time.
  s->videoStream->time_base = video.time_base;
  s->audioStream->time_base = audio.time_base;
  // Must follow avcodec_open2, which produces the codec headers copied here.
  avcodec_parameters_from_context(s->videoStream->codecpar, &video);
  avcodec_parameters_from_context(s->audioStream->codecpar, &audio);

  s->picture->format = video.pix_fmt;
  s->picture->width = video.width;
  s->picture->height = video.height;
  s->samples->format = audio.sample_fmt;
  s->samples->sample_rate = audio.sample_rate;
  // The AAC encoder fixes its frame size when opened.
  s->samples->nb_samples = audio.frame_size > 0 ? audio.frame_size : 1024;
  av_channel_layout_copy(&s->samples->ch_layout, &audio.ch_layout);
  if (av_frame_get_buffer(s->picture, 0) < 0 || av_frame_get_buffer(s->samples, 0) < 0) {
    error = "out of memory";
    return nullptr;
  }
  s->scale = sws_getContext(video.width, video.height, AV_PIX_FMT_RGBA, video.width, video.height, AV_PIX_FMT_YUV420P,
                            SWS_BILINEAR | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  if (!s->scale) {
    error = "the pictures cannot be converted";
    return nullptr;
  }
  // Opened after the encoders are ready, so a failure above leaves a file already at this path
  // untouched.
  if (const int opened = avio_open(&s->output->pb, file.string().c_str(), AVIO_FLAG_WRITE); opened < 0) {
    error = "cannot write " + file.string() + ": " + AvError(opened);
    return nullptr;
  }
  AVDictionary* options = nullptr;
  // No creation time or encoder version in the file: the same clip gives the same bytes.
  av_dict_set(&options, "fflags", "+bitexact", 0);
  const int header = avformat_write_header(s->output, &options);
  av_dict_free(&options);
  if (header < 0) {
    error = "cannot write " + file.string() + ": " + AvError(header);
    return nullptr;
  }
  s->headerWritten = true;
  // The constructor is private, which std::make_unique cannot reach.
  return std::unique_ptr<ClipEncoder>(new ClipEncoder(std::move(s)));
}

// Sends whole frames until the sound up to `seconds` is covered or runs out, so it can run
// slightly ahead. At 22050 Hz, 24 pictures a second and frames of 1024, the first picture needs
// 918 samples and sends 1024; the second needs 1837 and brings the total to 2048.
bool ClipEncoder::WriteSoundUntil(double seconds, std::string& error) {
  State& s = *state_;
  const int frame = s.samples->nb_samples;
  const auto until = std::min<std::int64_t>(static_cast<std::int64_t>(seconds * s.format.soundRate),
                                            static_cast<std::int64_t>(sound_.size()));
  while (s.soundWritten < until) {
    // The encoder may still hold a reference to the last buffer; this gives the frame a fresh one
    // in that case instead of overwriting it.
    if (av_frame_make_writable(s.samples) < 0) {
      error = "out of memory";
      return false;
    }
    auto* target = reinterpret_cast<float*>(s.samples->data[0]);
    for (int i = 0; i < frame; ++i) {
      const std::int64_t at = s.soundWritten + i;
      // Past the end of the sound the last frame is filled with silence.
      target[i] = at < static_cast<std::int64_t>(sound_.size()) ? std::clamp(sound_[static_cast<std::size_t>(at)], -1.0f, 1.0f)
                                                                : 0.0f;
    }
    s.samples->pts = s.soundWritten;
    s.soundWritten += frame;
    if (!s.Encode(s.audio, s.audioStream, s.samples, error)) return false;
  }
  return true;
}

bool ClipEncoder::AddPicture(const std::vector<std::uint8_t>& rgba, std::string& error) {
  State& s = *state_;
  // sws_scale trusts the strides and height it is given, so a short buffer would be read past its
  // end.
  if (rgba.size() != static_cast<std::size_t>(s.format.width) * static_cast<std::size_t>(s.format.height) * 4) {
    error = "a picture of the wrong size";
    return false;
  }
  // Uses the picture's end time, hence + 1, so sound stays level with or ahead of the pictures.
  if (!WriteSoundUntil(static_cast<double>(s.pictures + 1) / s.format.fps, error)) return false;
  if (av_frame_make_writable(s.picture) < 0) {
    error = "out of memory";
    return false;
  }
  const std::uint8_t* planes[1] = {rgba.data()};
  const int strides[1] = {s.format.width * 4};
  sws_scale(s.scale, planes, strides, 0, s.format.height, s.picture->data, s.picture->linesize);
  s.picture->pts = s.pictures++;
  s.picture->quality = s.video->global_quality;
  return s.Encode(s.video, s.videoStream, s.picture, error);
}

bool ClipEncoder::Finish(std::string& error) {
  State& s = *state_;
  // The extra second outweighs any rounding in the division, and WriteSoundUntil caps the result
  // at the real sound length. Sound longer than the pictures is therefore kept.
  if (!WriteSoundUntil(static_cast<double>(sound_.size()) / s.format.soundRate + 1, error)) return false;
  // A null frame drains an encoder, after which it takes no more frames. Both must be drained
  // before the trailer, which completes the file.
  if (!s.Encode(s.video, s.videoStream, nullptr, error) || !s.Encode(s.audio, s.audioStream, nullptr, error)) {
    return false;
  }
  if (const int written = av_write_trailer(s.output); written < 0) {
    error = "cannot finish " + s.file.string() + ": " + AvError(written);
    return false;
  }
  return true;
}

}  // namespace freerun::tools
