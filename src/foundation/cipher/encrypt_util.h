#pragma once
// The game's cipher facade: builds the save key and enciphers text with it.
// The key is never logged, shown or written anywhere.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/cipher/encryption_util.h"

namespace freerun {

class EncryptUtil {
 public:
  // A fresh random IV, then the ciphertext of the text's bytes under `Key()`.
  static Bytes Encrypt(std::string_view text, std::span<const uint8_t> initVector = {});
  static Bytes Encrypt(std::span<const uint8_t> input, std::span<const uint8_t> initVector = {});
  static Bytes Encrypt(std::span<const uint8_t> input, int index, int count, std::span<const uint8_t> initVector);
  static Bytes EncryptWithoutStartIV(std::span<const uint8_t> input, int index, int count,
                                     std::span<const uint8_t> initVector);

  // Deciphers a buffer with its IV in front; throws CipherError when it cannot.
  static std::string Decrypt(std::span<const uint8_t> cipherBytes);
  static std::string Decrypt(std::span<const uint8_t> cipherBytes, std::span<const uint8_t> key);
  static Bytes DecryptToBinary(std::span<const uint8_t> input, int aesLength, std::span<const uint8_t> initVector = {});

  // The device part XOR the mask, built on every call. The device part is all zeros, so saves
  // written on one device decipher on any other.
  static Bytes Key();

  // `length` zero bytes. The device identifier is fetched (once per run) but never enters the key.
  static Bytes GetUnicByteArray(int length);

  // The mask is a setting: the built-in constant unless FREERUN_SAVE_KEY (32 hex digits) is set,
  // or SetKeyMask was called. SetKeyMask takes exactly 16 bytes (else std::invalid_argument);
  // ResetKeyMask forgets it, so the environment is read again on the next use.
  static void SetKeyMask(std::span<const uint8_t> mask);
  static void ResetKeyMask();
};

}  // namespace freerun
