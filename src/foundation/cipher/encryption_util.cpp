/*
 * Enciphers and deciphers byte arrays with OpenSSL's EVP interface. The Encrypt overloads narrow
 * down to EncryptWithoutStartIV and then put the IV in front of its result; Decrypt goes through
 * DecryptToBinary, which splits that IV off again. Both directions meet in Crypt, which checks
 * sizes before calling OpenSSL. Failures found here leave through Fail as a CipherError, while a
 * missing key gives an empty result instead.
 */
#include "foundation/cipher/encryption_util.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace freerun {

namespace {

constexpr int kBlockSize = 16;

// Frees the context on every way out of Crypt, including the exceptions thrown by Fail.
struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// Drops OpenSSL's queued error records so that a refused file leaves nothing behind for the next call.
[[noreturn]] void Fail(const std::string& message) {
  ERR_clear_error();
  throw CipherError(message);
}

// The key's length alone picks the cipher; any other length throws.
const EVP_CIPHER* CipherForKey(std::span<const uint8_t> key) {
  switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: Fail("key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()));
  }
}

// Runs AES-CBC over `data`; PKCS7 padding is added when enciphering and checked when deciphering.
Bytes Crypt(bool encrypt, std::span<const uint8_t> data, std::span<const uint8_t> key,
            std::span<const uint8_t> iv) {
  const EVP_CIPHER* cipher = CipherForKey(key);
  // EVP takes the IV as a bare pointer and reads 16 bytes from it, so a shorter one must be
  // stopped here.
  if (iv.size() != static_cast<size_t>(EncryptionUtil::IvLength)) {
    Fail("IV must be 16 bytes, got " + std::to_string(iv.size()));
  }
  // EVP counts lengths in int. Leaving one block spare keeps the padded total, written + last,
  // within INT_MAX.
  if (data.size() > static_cast<size_t>(INT_MAX - kBlockSize)) Fail("data too large");
  // Tested on its own because a size of 0 would pass the whole-blocks test below.
  if (!encrypt && data.empty()) Fail("no ciphertext after the IV");
  if (!encrypt && data.size() % kBlockSize != 0) {
    Fail("ciphertext of " + std::to_string(data.size()) + " bytes is not a whole number of blocks");
  }
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    Fail("cannot set up the cipher");
  }
  // Padding adds 1 to 16 bytes, so one extra block is always enough: 20 bytes become 32, and 16
  // bytes also become 32.
  Bytes out(data.size() + kBlockSize);
  int written = 0;
  // EVP wants a valid pointer even for no data.
  static const uint8_t kNothing = 0;
  const uint8_t* in = data.empty() ? &kNothing : data.data();
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in, static_cast<int>(data.size())) != 1) {
    Fail(encrypt ? "enciphering failed" : "deciphering failed");
  }
  // Final handles what Update held back. Enciphering 20 bytes, Update writes 16 and Final another
  // 16; deciphering those 32, Update writes 16 and Final, having checked and removed the padding,
  // the last 4.
  int last = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    Fail(encrypt ? "enciphering failed" : "bad padding: wrong key or damaged data");
  }
  // Cuts the spare room, and when deciphering the padding, off the buffer.
  out.resize(static_cast<size_t>(written + last));
  return out;
}

// The segment [index, index + count) of `input`; a count of 0 takes the whole input.
std::span<const uint8_t> Segment(std::span<const uint8_t> input, int index, int count) {
  // The index is not looked at in this case: index 5 with count 0 still gives the input from its
  // first byte.
  if (count == 0) return input;
  // The signs are tested before the casts, which would turn negatives into huge values, and the
  // sum is made in size_t so that it cannot overflow int. For 16 bytes of input, index 4 with
  // count 12 passes and count 13 throws.
  if (index < 0 || count < 0 || static_cast<size_t>(index) + static_cast<size_t>(count) > input.size()) {
    Fail("segment out of range");
  }
  return input.subspan(static_cast<size_t>(index), static_cast<size_t>(count));
}

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<Bytes> EncryptionUtil::Encrypt(std::string_view text, std::span<const uint8_t> key,
                                             std::span<const uint8_t> initVector) {
  return Encrypt(AsBytes(text), key, initVector);
}

std::optional<Bytes> EncryptionUtil::Encrypt(std::span<const uint8_t> input, std::span<const uint8_t> key,
                                             std::span<const uint8_t> initVector) {
  return Encrypt(input, 0, 0, key, initVector);
}

std::optional<Bytes> EncryptionUtil::Encrypt(std::span<const uint8_t> input, int index, int count,
                                             std::span<const uint8_t> key, std::span<const uint8_t> initVector) {
  if (key.empty()) return std::nullopt;
  // The IV is settled here, not left to EncryptWithoutStartIV, because the one used for
  // enciphering must be the one put in front.
  const Bytes iv = initVector.empty() ? GenerateIv() : Bytes(initVector.begin(), initVector.end());
  auto ciphertext = EncryptWithoutStartIV(input, index, count, key, iv);
  return ByteArrayExtensions::Add(iv, ciphertext);
}

std::optional<Bytes> EncryptionUtil::EncryptWithoutStartIV(std::span<const uint8_t> input, int index, int count,
                                                           std::span<const uint8_t> key,
                                                           std::span<const uint8_t> initVector) {
  if (key.empty()) return std::nullopt;
  const Bytes iv = initVector.empty() ? GenerateIv() : Bytes(initVector.begin(), initVector.end());
  // The IV is not part of this result; deciphering it later needs the same IV passed to
  // DecryptToBinary.
  return Crypt(true, Segment(input, index, count), key, iv);
}

std::string EncryptionUtil::Decrypt(std::span<const uint8_t> cipherBytes, std::span<const uint8_t> key) {
  // The 256 has no effect, since DecryptToBinary ignores that argument.
  const Bytes plain = DecryptToBinary(cipherBytes, key, 256);
  return std::string(plain.begin(), plain.end());
}

Bytes EncryptionUtil::DecryptToBinary(std::span<const uint8_t> input, std::span<const uint8_t> publicKey,
                                      int /*aesLength*/, std::span<const uint8_t> initVector) {
  if (publicKey.empty() || input.empty()) return {};
  if (!initVector.empty()) return Crypt(false, input, publicKey, initVector);
  // Exactly 16 bytes pass this test, but leave no ciphertext, which Crypt then refuses. With 48
  // bytes, the first 16 are the IV and the other 32 are deciphered.
  if (input.size() < static_cast<size_t>(IvLength)) {
    Fail("enciphered data of " + std::to_string(input.size()) + " bytes is too short to hold the IV");
  }
  return Crypt(false, input.subspan(IvLength), publicKey, input.first(IvLength));
}

Bytes EncryptionUtil::GenerateIv() {
  Bytes iv(IvLength);
  // A failed generator throws, so the zero-filled buffer is never handed out as an IV.
  if (RAND_bytes(iv.data(), IvLength) != 1) Fail("the random generator failed");
  return iv;
}

}  // namespace freerun
