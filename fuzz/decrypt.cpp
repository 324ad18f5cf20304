// Arbitrary bytes as an enciphered save: deciphering must refuse cleanly or give text, never crash.

#include <cstddef>
#include <cstdint>
#include <span>

#include "foundation/cipher/encryption_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const uint8_t key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                  0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
  const std::span<const uint8_t> input(data, size);
  try {
    freerun::EncryptionUtil::Decrypt(input, key);
  } catch (const freerun::CipherError&) {
  }
  // The same bytes with the IV given apart, so that the whole input is ciphertext.
  try {
    freerun::EncryptionUtil::DecryptToBinary(input, key, 256, std::span<const uint8_t>(key));
  } catch (const freerun::CipherError&) {
  }
  return 0;
}
