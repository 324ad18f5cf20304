#pragma once
// The game's sound synthesiser: clip recipes (content-src/sounds/*.xml) to mono samples. Everything is made
// from tones, filtered noise and envelopes, so every clip can be read and remade.
//
// An effect is a sum of layers, normalised to its peak Gain:
//   <Effect Name="step1" Length="0.14" Gain="0.8">
//     <Noise Start="0" Length="0.1" Gain="1" Attack="0.002" Decay="0.03" LowPass="900" HighPass="60"
//            Tremolo="0" TremoloDepth="0" Repeat="1" Every="0" Seed="1"/>
//     <Tone Wave="sine|square|triangle|saw" From="140" To="60" Vibrato="0" Depth="0" .../>
//   </Effect>
// Times are seconds; Attack rises linearly, Decay is the time constant of an exponential fall (0: none); a
// layer fades out over its last few milliseconds, so nothing clicks. Repeat plays the layer again every
// Every seconds.
//
// A music track loops: tails that run past its end come back at its start.
//   <Music Name="menu" Tempo="92" Beats="32" Gain="0.7">
//     <Part Wave="triangle" Gain="0.5" Attack="0.01" Decay="0.4" Notes="C4:1 E4+G4:1 R:2 ..."/>
//     <Drums Step="0.5" Gain="0.6" Kick="x..x" Snare="..x." Hat="xxxx"/>
//   </Music>
// Notes are pitch:beats (C4 is middle C, "#" sharpens, "+" joins a chord, "R" rests); a part or pattern
// shorter than the track repeats.

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace freerun::tools {

inline constexpr int kSampleRate = 22050;

struct Clip {
  std::string name;
  bool music = false;
  std::vector<float> samples;  // -1 to 1
};

// Every Effect and Music element of a recipe document's root, rendered. Throws ContentError naming the
// element at the first fault.
std::vector<Clip> RenderRecipes(const pugi::xml_document& recipes, const std::string& sourceName);

// The 16-bit PCM mono WAV file of `samples` at kSampleRate.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples);

}  // namespace freerun::tools
