#pragma once
// AES-CBC with PKCS7 padding over byte arrays, the IV written in front of the ciphertext.
// An enciphered buffer is: 16 bytes of IV, then the ciphertext. There is no header or checksum;
// a wrong key or damaged data shows only as a padding error.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/util/byte_array_extensions.h"

namespace freerun {

// Raised for every data that cannot be deciphered (too short, not whole blocks, bad padding,
// wrong key) and for misuse (a key or IV of the wrong length). Readers of enciphered files
// catch it to tell a bad file from a file-system error.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A missing key or IV is an empty span. Keys of 16, 24 or 32 bytes select AES-128/192/256.
class EncryptionUtil {
 public:
  static constexpr int IvLength = 16;

  // Without a key: nothing. Without an IV: a fresh random one. Result: the IV, then the ciphertext.
  static std::optional<Bytes> Encrypt(std::string_view text, std::span<const uint8_t> key,
                                      std::span<const uint8_t> initVector = {});
  static std::optional<Bytes> Encrypt(std::span<const uint8_t> input, std::span<const uint8_t> key,
                                      std::span<const uint8_t> initVector = {});
  // Over `count` bytes from `index`; a count of 0 takes the whole input.
  static std::optional<Bytes> Encrypt(std::span<const uint8_t> input, int index, int count,
                                      std::span<const uint8_t> key, std::span<const uint8_t> initVector = {});
  // The same, without the IV in front.
  static std::optional<Bytes> EncryptWithoutStartIV(std::span<const uint8_t> input, int index, int count,
                                                    std::span<const uint8_t> key,
                                                    std::span<const uint8_t> initVector = {});

  // The text of `DecryptToBinary` of a buffer with its IV in front; "" when there is none.
  static std::string Decrypt(std::span<const uint8_t> cipherBytes, std::span<const uint8_t> key);

  // Without a key or with empty input: empty. Without an IV the first 16 bytes of the input are the
  // IV; otherwise the whole input is ciphertext. `aesLength` is kept for callers; the key length
  // decides the cipher.
  static Bytes DecryptToBinary(std::span<const uint8_t> input, std::span<const uint8_t> publicKey, int aesLength,
                               std::span<const uint8_t> initVector = {});

  // 16 bytes from the cryptographic random generator.
  static Bytes GenerateIv();
};

}  // namespace freerun
