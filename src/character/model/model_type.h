#pragma once
// What a simulated body is: a character, a physics prop or a prop that animates like a character.

namespace freerun {

enum class ModelType { None = 0, Human = 1, Primitive = 2, PrimitiveAnimated = 3 };

}  // namespace freerun
