/*
 * Turns a parsed recipe document into mono float clips and packs a clip's samples as 16-bit WAV
 * bytes. RenderRecipes hands each element under the root to RenderEffect or RenderMusic, which
 * size a silent buffer and let their children add sound to it through Mix. Layers, notes and drum
 * hits are summed with no limit on level, so Normalise has to run after the last of them. Faults
 * in a recipe are thrown as ContentError where they are met, and RenderRecipes adds the file name
 * on the way out.
 */
#include "synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string_view>

#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace freerun::tools {

namespace {

// About 88 samples at 22050 Hz. A layer shorter than this never reaches full level.
constexpr double kFadeOut = 0.004;  // seconds at a layer's end
// Bounds that keep a hostile recipe from sizing memory or loops without end.
constexpr double kMaxSeconds = 60;
constexpr int kMaxRepeats = 64;

// A small deterministic generator, so a recipe always makes the same clip.
class Noise {
 public:
  // The multiply spreads neighbouring seeds apart, which matters because repeats and drum hits use
  // seeds that differ by one.
  explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
  // Steps a linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits.
  // The weak low 8 bits are dropped and the other 24 fit a float exactly: 0 gives -1, 8388608
  // gives 0 and the largest, 16777215, lands just under 1.
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }

 private:
  std::uint32_t state_;
};

// One-pole filters; a cut-off of 0 leaves the signal alone.
class OnePole {
 public:
  // lowA_ is the share of the gap to the input that low_ closes at each sample: 900 Hz gives about
  // 0.23, and no low pass gives 1, so low_ equals the input. highA_ is the share of the output the
  // high pass keeps, with 0 meaning it is off.
  OnePole(double lowPass, double highPass)
      : lowA_(lowPass > 0 ? 1 - std::exp(-2 * std::numbers::pi * lowPass / kSampleRate) : 1),
        highA_(highPass > 0 ? std::exp(-2 * std::numbers::pi * highPass / kSampleRate) : 0) {}
  double Step(double x) {
    low_ += lowA_ * (x - low_);
    // The high pass follows the low-passed signal.
    const double high = highA_ > 0 ? highA_ * (highPrev_ + low_ - lowPrev_) : low_;
    lowPrev_ = low_;
    highPrev_ = high;
    return high;
  }

 private:
  double lowA_;
  double highA_;
  // The filter starts from silence and remembers the previous sample, so each sound needs its own
  // OnePole, fed in time order.
  double low_ = 0;
  double lowPrev_ = 0;
  double highPrev_ = 0;
};

struct Envelope {
  double attack = 0.002;
  double decay = 0;

  // The level at `t` seconds into a sound of `length` seconds: the rise, the fall and the end fade
  // multiplied together. The fall is timed from the end of the attack. With attack 0.01, decay 0.1
  // and length 0.5, t = 0.005 gives 0.5, t = 0.11 gives about 0.37, and at t = 0.498 the fade
  // halves whatever is left.
  double At(double t, double length) const {
    double level = attack > 0 && t < attack ? t / attack : 1;
    if (decay > 0) level *= std::exp(-std::max(0.0, t - attack) / decay);
    const double left = length - t;
    if (left < kFadeOut) level *= std::max(0.0, left / kFadeOut);
    return level;
  }
};

// Reads a time attribute and bounds it. Sample counts and offsets are computed from these values,
// so a negative one must not get through to the casts to std::size_t.
double Seconds(pugi::xml_node node, const char* name, double defVal) {
  const double value = XmlUtils::ParseDouble(node.attribute(name), defVal);
  if (value < 0 || value > kMaxSeconds) {
    throw ContentError::ForAttribute(node.attribute(name), "must be 0 to " + std::to_string(int(kMaxSeconds)) + " seconds");
  }
  return value;
}

// `phase` counts cycles, not radians, and its whole part is dropped, so callers can let it grow.
// At a quarter cycle sine gives 1, square 1, triangle 0 and saw -0.5. `node` serves only to place
// the error for an unknown name.
double Wave(std::string_view wave, double phase, pugi::xml_node node) {
  const double cycle = phase - std::floor(phase);
  if (wave == "sine") return std::sin(2 * std::numbers::pi * cycle);
  if (wave == "square") return cycle < 0.5 ? 1 : -1;
  if (wave == "triangle") return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
  if (wave == "saw") return 2 * cycle - 1;
  throw ContentError::ForAttribute(node.attribute("Wave"), "is no wave (sine, square, triangle, saw)");
}

void Normalise(std::vector<float>& samples, double peakGain) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  const float scale = static_cast<float>(peakGain) / peak;
  for (float& s : samples) s *= scale;
}

// Adds `value` at sample `index`, wrapping into the clip when `wrap` (music loops), else dropping what is past.
void Mix(std::vector<float>& out, std::size_t index, double value, bool wrap) {
  // An empty clip has no sample to add to, and the modulo below would divide by zero.
  if (out.empty()) return;
  if (index >= out.size()) {
    if (!wrap) return;
    // A remainder rather than one subtraction, so a tail longer than the whole track still lands
    // inside it.
    index %= out.size();
  }
  out[index] += static_cast<float>(value);
}

// --- Effects ------------------------------------------------------------------------------------

void RenderLayer(pugi::xml_node layer, double clipLength, std::vector<float>& out) {
  const std::string_view kind = layer.name();
  const double start = Seconds(layer, "Start", 0);
  // Without a Length the layer fills the rest of the clip; a Start past the clip's end gives 0
  // rather than a negative length.
  const double length = Seconds(layer, "Length", std::max(0.0, clipLength - start));
  const double gain = XmlUtils::ParseDouble(layer.attribute("Gain"), 1);
  const Envelope envelope{Seconds(layer, "Attack", 0.002), Seconds(layer, "Decay", 0)};
  const int repeat = XmlUtils::ParseInt(layer.attribute("Repeat"), 1);
  if (repeat < 1 || repeat > kMaxRepeats) {
    throw ContentError::ForAttribute(layer.attribute("Repeat"), "must be 1 to " + std::to_string(kMaxRepeats));
  }
  const double every = Seconds(layer, "Every", 0);
  const std::uint32_t seed = XmlUtils::ParseUint(layer.attribute("Seed"), 1);
  const std::size_t samples = static_cast<std::size_t>(length * kSampleRate);

  for (int r = 0; r < repeat; ++r) {
    // Repeats are timed from the layer's start: with Start 0.1 and Every 0.05 the third begins at
    // 0.2 s, sample 4410. They may overlap, since Mix adds.
    const std::size_t offset = static_cast<std::size_t>((start + r * every) * kSampleRate);
    if (kind == "Noise") {
      // The seed moves on with each repeat so that the copies do not sound identical, and the
      // filter starts afresh with them.
      Noise noise(seed + static_cast<std::uint32_t>(r));
      OnePole filter(XmlUtils::ParseDouble(layer.attribute("LowPass"), 0),
                     XmlUtils::ParseDouble(layer.attribute("HighPass"), 0));
      const double tremolo = XmlUtils::ParseDouble(layer.attribute("Tremolo"), 0);
      const double tremoloDepth = XmlUtils::ParseDouble(layer.attribute("TremoloDepth"), 0);
      for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Swings between 1 and 1 - TremoloDepth, so tremolo only ever lowers the level for depths
        // from 0 to 1. A depth of 0 leaves it at 1.
        const double am = 1 - tremoloDepth * 0.5 * (1 + std::sin(2 * std::numbers::pi * tremolo * t));
        Mix(out, offset + i, gain * am * envelope.At(t, length) * filter.Step(noise.Next()), false);
      }
    } else if (kind == "Tone") {
      const std::string wave = XmlUtils::ParseString(layer.attribute("Wave"), "sine");
      const double from = XmlUtils::ParseDouble(layer.attribute("From"), 440);
      const double to = XmlUtils::ParseDouble(layer.attribute("To"), from);
      // The sweep below takes the ratio of the two to a fractional power, which needs both to be
      // positive.
      if (from <= 0 || to <= 0) throw ContentError("From and To must be above 0 Hz", ElementPath(layer));
      const double vibrato = XmlUtils::ParseDouble(layer.attribute("Vibrato"), 0);
      const double depth = XmlUtils::ParseDouble(layer.attribute("Depth"), 0);
      double phase = 0;
      for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch moves by equal ratios in equal times, as the ear hears it: from 140 to 60 Hz
        // it passes about 92 Hz half way, not 100.
        const double sweep = length > 0 ? from * std::pow(to / from, t / length) : from;
        const double frequency = sweep * (1 + depth * std::sin(2 * std::numbers::pi * vibrato * t));
        // Phase is summed step by step because the frequency changes; computing it as frequency
        // times t would make the wave jump during a sweep or vibrato.
        phase += frequency / kSampleRate;
        Mix(out, offset + i, gain * envelope.At(t, length) * Wave(wave, phase, layer), false);
      }
    } else {
      throw ContentError("is no layer (Noise, Tone)", ElementPath(layer));
    }
  }
}

// Layer gains only set the balance between layers, because the sum is rescaled to the effect's own
// Gain at the end. Sound past the effect's Length is dropped by Mix.
Clip RenderEffect(pugi::xml_node effect) {
  const double length = Seconds(effect, "Length", 0.5);
  Clip clip{XmlUtils::ParseString(XmlUtils::Require(effect, "Name"), ""), false, {}};
  clip.samples.assign(static_cast<std::size_t>(length * kSampleRate), 0.0f);
  for (pugi::xml_node layer : effect.children()) {
    if (layer.type() == pugi::node_element) RenderLayer(layer, length, clip.samples);
  }
  Normalise(clip.samples, XmlUtils::ParseDouble(effect.attribute("Gain"), 0.8));
  return clip;
}

// --- Music --------------------------------------------------------------------------------------

// "C4", "F#3", "Bb2" to a frequency.
double NoteFrequency(std::string_view note, pugi::xml_node part) {
  // Octave numbers change at C, not at A, so A and B count as the top of their octave.
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const auto bad = [&] { return ContentError("bad note \"" + std::string(note) + "\"", ElementPath(part)); };
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw bad();
  int semitone = kSteps[note[0] - 'A'];
  std::size_t i = 1;
  if (note[i] == '#') ++semitone, ++i;
  else if (note[i] == 'b') --semitone, ++i;
  // Exactly one octave digit must be left. The length is tested first, so "C#" fails before
  // note[2] is read.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') throw bad();
  // MIDI numbering, where C4 is 60 and A4 is 69, the 440 Hz reference. Bb2 gives 3 * 12 + 10 = 46,
  // about 116.5 Hz; a flat on C simply steps down into the octave below.
  const int midi = (note[i] - '0' + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Note {
  std::vector<double> frequencies;  // empty: a rest
  double beats = 1;
};

// Splits Notes at spaces, skipping empty tokens from doubled ones, and cuts each token at its
// first colon into pitches and beats. The list returned is never empty, which RenderPart's modulo
// depends on.
std::vector<Note> ParseNotes(pugi::xml_node part) {
  std::vector<Note> notes;
  const std::string text = XmlUtils::ParseString(XmlUtils::Require(part, "Notes"), "");
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view token = std::string_view(text).substr(at, end - at);
    at = end + 1;
    if (token.empty()) continue;
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) throw ContentError("note \"" + std::string(token) + "\" has no :beats", ElementPath(part));
    Note note;
    const std::string_view beats = token.substr(colon + 1);
    const auto [parsedTo, error] = std::from_chars(beats.data(), beats.data() + beats.size(), note.beats);
    // The number must use up the whole text after the colon. Writing the test as !(beats > 0) also
    // turns away NaN, and a note of zero beats would hold RenderPart's loop in place.
    if (error != std::errc() || parsedTo != beats.data() + beats.size() || !(note.beats > 0) || note.beats > kMaxSeconds) {
      throw ContentError("note \"" + std::string(token) + "\" lasts no beats", ElementPath(part));
    }
    const std::string_view pitches = token.substr(0, colon);
    if (pitches != "R") {
      // Runs while p <= size, so an empty pitch is still looked at and refused: "C4+" ends with p
      // = 3 and passes "" to NoteFrequency. "E4+G4" takes p = 0, then 3, and stops at 6.
      for (std::size_t p = 0; p <= pitches.size();) {
        const std::size_t plus = std::min(pitches.find('+', p), pitches.size());
        note.frequencies.push_back(NoteFrequency(pitches.substr(p, plus - p), part));
        p = plus + 1;
      }
    }
    notes.push_back(std::move(note));
  }
  if (notes.empty()) throw ContentError("has no notes", ElementPath(part));
  return notes;
}

void RenderPart(pugi::xml_node part, double beatSeconds, double totalBeats, std::vector<float>& out) {
  const std::vector<Note> notes = ParseNotes(part);
  const std::string wave = XmlUtils::ParseString(part.attribute("Wave"), "triangle");
  const double gain = XmlUtils::ParseDouble(part.attribute("Gain"), 0.5);
  const Envelope envelope{Seconds(part, "Attack", 0.01), Seconds(part, "Decay", 0)};
  const double release = Seconds(part, "Release", 0.08);
  const double vibrato = XmlUtils::ParseDouble(part.attribute("Vibrato"), 0);
  const double depth = XmlUtils::ParseDouble(part.attribute("Depth"), 0);
  double beat = 0;
  // The note index wraps to repeat a short part until the track is full. A rest has no frequencies
  // and just moves the beat on.
  for (std::size_t n = 0; beat < totalBeats; n = (n + 1) % notes.size()) {
    const Note& note = notes[n];
    // Release lengthens the sound but not the beat, so notes overlap: at 120 beats a minute a
    // one-beat note lasts 0.58 s while the next starts after 0.5 s.
    const double length = note.beats * beatSeconds + release;
    const std::size_t offset = static_cast<std::size_t>(beat * beatSeconds * kSampleRate);
    const std::size_t samples = static_cast<std::size_t>(length * kSampleRate);
    for (double frequency : note.frequencies) {
      double phase = 0;
      for (std::size_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += frequency * (1 + depth * std::sin(2 * std::numbers::pi * vibrato * t)) / kSampleRate;
        Mix(out, offset + i, gain * envelope.At(t, length) * Wave(wave, phase, part), true);
      }
    }
    beat += note.beats;
  }
}

void RenderDrums(pugi::xml_node drums, double beatSeconds, double totalBeats, std::vector<float>& out) {
  const double step = XmlUtils::ParseDouble(drums.attribute("Step"), 0.5);
  if (!(step > 0)) throw ContentError::ForAttribute(drums.attribute("Step"), "must be above 0 beats");
  const double gain = XmlUtils::ParseDouble(drums.attribute("Gain"), 0.6);
  // Mixes one drum hit at a sample offset. The kick is a sine falling from 155 towards 45 Hz, the
  // snare is band-limited noise over a 185 Hz tone, and the hat is high-passed noise alone.
  const auto hit = [&](const char* voice, std::size_t offset, std::uint32_t seed) {
    const std::string_view name = voice;
    const double length = name == "Kick" ? 0.25 : name == "Snare" ? 0.18 : 0.05;
    Noise noise(seed);
    OnePole filter(name == "Snare" ? 6000 : 0, name == "Snare" ? 1200 : 5000);
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kSampleRate); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      double value;
      if (name == "Kick") {
        phase += (45 + 110 * std::exp(-t / 0.03)) / kSampleRate;
        value = std::sin(2 * std::numbers::pi * phase) * std::exp(-t / 0.09);
      } else if (name == "Snare") {
        phase += 185.0 / kSampleRate;
        value = 0.6 * filter.Step(noise.Next()) * std::exp(-t / 0.05) +
                0.4 * std::sin(2 * std::numbers::pi * phase) * std::exp(-t / 0.03);
      } else {
        value = 0.5 * filter.Step(noise.Next()) * std::exp(-t / 0.012);
      }
      Mix(out, offset + i, gain * value, true);
    }
  };
  for (const char* voice : {"Kick", "Snare", "Hat"}) {
    const std::string pattern = XmlUtils::ParseString(drums.attribute(voice), "");
    if (pattern.empty()) continue;
    // Incremented before each hit, so hits within a pattern differ in their noise while the track
    // renders the same each time.
    std::uint32_t seed = 7;
    std::size_t k = 0;
    for (double beat = 0; beat < totalBeats; beat += step, k = (k + 1) % pattern.size()) {
      // Only 'x' strikes; another character is a silent step. With Step 0.5, "x..x" strikes at
      // beats 0, 1.5, 2, 3.5 and so on.
      if (pattern[k] == 'x') hit(voice, static_cast<std::size_t>(beat * beatSeconds * kSampleRate), ++seed);
    }
  }
}

Clip RenderMusic(pugi::xml_node music) {
  const double tempo = XmlUtils::ParseDouble(music.attribute("Tempo"), 120);
  const double beats = XmlUtils::ParseDouble(music.attribute("Beats"), 32);
  // Checked before the division below; the negated form also refuses NaN.
  if (!(tempo >= 30 && tempo <= 300)) throw ContentError::ForAttribute(music.attribute("Tempo"), "must be 30 to 300 beats a minute");
  const double beatSeconds = 60.0 / tempo;
  if (!(beats > 0) || beats * beatSeconds > kMaxSeconds) {
    throw ContentError::ForAttribute(music.attribute("Beats"), "must make a track of at most 60 seconds");
  }
  Clip clip{XmlUtils::ParseString(XmlUtils::Require(music, "Name"), ""), true, {}};
  // This length is the loop length that Mix wraps around. Tempo 92 and 32 beats give about 20.9
  // seconds.
  clip.samples.assign(static_cast<std::size_t>(beats * beatSeconds * kSampleRate), 0.0f);
  for (pugi::xml_node child : music.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view kind = child.name();
    if (kind == "Part") {
      RenderPart(child, beatSeconds, beats, clip.samples);
    } else if (kind == "Drums") {
      RenderDrums(child, beatSeconds, beats, clip.samples);
    } else {
      throw ContentError("is no music element (Part, Drums)", ElementPath(child));
    }
  }
  Normalise(clip.samples, XmlUtils::ParseDouble(music.attribute("Gain"), 0.7));
  return clip;
}

// Writes the lowest `bytes` bytes, low byte first: 22050 in 4 bytes becomes 22 56 00 00 in hex.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Clips come back in document order. One fault abandons the whole document, so a caller never gets
// a partial list.
std::vector<Clip> RenderRecipes(const pugi::xml_document& recipes, const std::string& sourceName) {
  std::vector<Clip> clips;
  const pugi::xml_node root = recipes.document_element();
  try {
    for (pugi::xml_node node : root.children()) {
      if (node.type() != pugi::node_element) continue;
      const std::string_view kind = node.name();
      if (kind == "Effect") {
        clips.push_back(RenderEffect(node));
      } else if (kind == "Music") {
        clips.push_back(RenderMusic(node));
      } else {
        throw ContentError("is no clip (Effect, Music)", ElementPath(node));
      }
    }
  } catch (const ContentError& e) {
    throw e.InFile(sourceName, recipes);
  }
  return clips;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  for (char c : std::string_view("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
  // The RIFF size leaves out its own 8-byte chunk header, hence 36 rather than 44. One second of
  // sound has 44100 data bytes and a size of 44136.
  PutLittleEndian(out, 36 + dataBytes, 4);
  for (char c : std::string_view("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(out, 16, 4);               // format chunk size
  PutLittleEndian(out, 1, 2);                // PCM
  PutLittleEndian(out, 1, 2);                // mono
  PutLittleEndian(out, kSampleRate, 4);
  PutLittleEndian(out, kSampleRate * 2, 4);  // bytes a second
  PutLittleEndian(out, 2, 2);                // bytes a frame
  PutLittleEndian(out, 16, 2);               // bits a sample
  for (char c : std::string_view("data")) out.push_back(static_cast<std::uint8_t>(c));
  PutLittleEndian(out, dataBytes, 4);
  for (float s : samples) {
    // Clamping comes first because a Gain above 1 can push samples out of range, and the cast to
    // 16 bits would then wrap. -1 becomes -32767, keeping the scale symmetric.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    PutLittleEndian(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(value)), 2);
  }
  return out;
}

}  // namespace freerun::tools
