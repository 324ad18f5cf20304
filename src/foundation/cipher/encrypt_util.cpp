/*
 * Derives the save key and passes it, with the caller's data, to EncryptionUtil, which does the
 * AES work. The methods that take no key build one through Key(), which XORs a device part with
 * the mask. The mask lives in one process-wide variable, filled on first use or by SetKeyMask;
 * changing it between writing and reading a buffer changes the key, so the two must agree.
 */
#include "foundation/cipher/encrypt_util.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "engine/log.h"
#include "foundation/cipher/native_unique_id_getter.h"

namespace freerun {

namespace {

constexpr const char* kKeyVariable = "FREERUN_SAVE_KEY";

// Files written with one mask do not decipher with another: never change this value.
const Bytes kBuiltInMask = {0x7c, 0x58, 0xd3, 0x62, 0xe9, 0xb7, 0x1d, 0x48,
                            0x58, 0x2b, 0x91, 0xd3, 0xb7, 0xd2, 0xc9, 0xc1};

std::optional<Bytes> g_mask;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits make one byte, high digit first: "a5" gives 10 * 16 + 5 = 165. The length check also
// keeps text[i + 1] in range.
std::optional<Bytes> ParseHexKey(std::string_view text) {
  if (text.size() != 2 * EncryptionUtil::IvLength) return std::nullopt;
  Bytes key;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    key.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  return key;
}

const Bytes& Mask() {
  if (g_mask) return *g_mask;
  // The built-in mask goes in first, so a refused variable leaves it in place. A variable that is
  // set but empty is refused too, its length being 0 and not 32.
  g_mask = kBuiltInMask;
  if (const char* text = std::getenv(kKeyVariable)) {
    // The value itself is never logged.
    if (auto key = ParseHexKey(text)) {
      g_mask = std::move(key);
    } else {
      engine::Log::Error(std::string(kKeyVariable) + " is not 32 hexadecimal digits; using the built-in key");
    }
  }
  return *g_mask;
}

}  // namespace

// The result can be dereferenced because EncryptionUtil returns nothing only for an empty key.
Bytes EncryptUtil::Encrypt(std::string_view text, std::span<const uint8_t> initVector) {
  return *EncryptionUtil::Encrypt(text, Key(), initVector);
}

Bytes EncryptUtil::Encrypt(std::span<const uint8_t> input, std::span<const uint8_t> initVector) {
  return *EncryptionUtil::Encrypt(input, Key(), initVector);
}

Bytes EncryptUtil::Encrypt(std::span<const uint8_t> input, int index, int count,
                           std::span<const uint8_t> initVector) {
  return *EncryptionUtil::Encrypt(input, index, count, Key(), initVector);
}

Bytes EncryptUtil::EncryptWithoutStartIV(std::span<const uint8_t> input, int index, int count,
                                         std::span<const uint8_t> initVector) {
  return *EncryptionUtil::EncryptWithoutStartIV(input, index, count, Key(), initVector);
}

std::string EncryptUtil::Decrypt(std::span<const uint8_t> cipherBytes) {
  return EncryptionUtil::Decrypt(cipherBytes, Key());
}

std::string EncryptUtil::Decrypt(std::span<const uint8_t> cipherBytes, std::span<const uint8_t> key) {
  return EncryptionUtil::Decrypt(cipherBytes, key);
}

Bytes EncryptUtil::DecryptToBinary(std::span<const uint8_t> input, int aesLength,
                                   std::span<const uint8_t> initVector) {
  return EncryptionUtil::DecryptToBinary(input, Key(), aesLength, initVector);
}

Bytes EncryptUtil::Key() {
  // Both operands are 16 bytes long, which makes this an AES-128 key.
  return *ByteArrayExtensions::Xor(GetUnicByteArray(EncryptionUtil::IvLength), Mask());
}

Bytes EncryptUtil::GetUnicByteArray(int length) {
  // Saves already written depend on the device part being all zeros, so the identifier is
  // asked for (and a failure logged) but its bytes stay out of the key.
  NativeUniqueIDGetter::AndroidID();
  // A negative length becomes 0 here; cast directly to size_t it would turn into a huge size.
  return Bytes(static_cast<size_t>(std::max(length, 0)), 0);
}

void EncryptUtil::SetKeyMask(std::span<const uint8_t> mask) {
  if (mask.size() != static_cast<size_t>(EncryptionUtil::IvLength)) {
    throw std::invalid_argument("the key mask must be 16 bytes");
  }
  // The bytes are copied, so the caller's buffer need not outlive the call. Once set, the mask
  // keeps Mask() from reading the environment.
  g_mask = Bytes(mask.begin(), mask.end());
}

void EncryptUtil::ResetKeyMask() { g_mask.reset(); }

}  // namespace freerun
