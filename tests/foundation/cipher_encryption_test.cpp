/*
 * Exercises AES-CBC encryption with PKCS7 padding, first with keys passed in directly and then
 * with the save key that EncryptUtil supplies. Encrypt normally puts the 16-byte IV in front of
 * the ciphertext, and Decrypt takes it from there. The save key comes from a mask that can be
 * built in, set by code or read from the environment. That mask and the device id provider are
 * process-wide, so the fixture for those tests restores them after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "foundation/cipher/encrypt_util.h"
#include "foundation/cipher/encryption_util.h"
#include "foundation/cipher/native_unique_id_getter.h"

using freerun::Bytes;
using freerun::CipherError;
using freerun::EncryptionUtil;
using freerun::EncryptUtil;
using freerun::NativeUniqueIDGetter;
using freerun::engine::LogCapture;

namespace {

// Reads two digits at a time, so an odd last digit is dropped. Comparing i + 1 with the size also
// keeps the empty string out of the loop without an unsigned underflow.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

const Bytes kKey = FromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kIv = FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");

}  // namespace

TEST(CipherEncryption, MatchesTheStandardAesCbcVector) {
  // AES-128-CBC test vector; PKCS7 then adds one whole block of padding.
  const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const auto out = EncryptionUtil::Encrypt(FromHex("6bc1bee22e409f96e93d7e117393172a"), key, iv);
  ASSERT_TRUE(out);
  // 16 bytes of IV, 16 of ciphertext and 16 of padding. The input fills its block exactly, and
  // PKCS7 still adds a full block so that the padding can be recognised when it is removed.
  ASSERT_EQ(out->size(), 48u);
  EXPECT_EQ(Bytes(out->begin(), out->begin() + 16), iv);
  EXPECT_EQ(Bytes(out->begin() + 16, out->begin() + 32), FromHex("7649abac8119b246cee98e9b12e9197d"));
}

TEST(CipherEncryption, RoundTripsTextsOfEveryPaddingLength) {
  for (const std::string text : {"", "a", "exactly sixteen!", "seventeen bytes!!", "{\"name\":\"Zo\xc3\xab \xe2\x9c\x93\"}"}) {
    const auto out = EncryptionUtil::Encrypt(text, kKey);
    ASSERT_TRUE(out);
    // Sizes count bytes, not characters. The empty text gives 16 + 16 = 32; 16 bytes give 16 + 2 *
    // 16 = 48, the same as 17 bytes do.
    EXPECT_EQ(out->size(), 16 + (text.size() / 16 + 1) * 16) << text;
    EXPECT_EQ(EncryptionUtil::Decrypt(*out, kKey), text);
  }
}

TEST(CipherEncryption, TheSameTextTwiceGivesDifferentBytesThatBothDecipher) {
  const auto first = EncryptionUtil::Encrypt("the same save", kKey);
  const auto second = EncryptionUtil::Encrypt("the same save", kKey);
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  // The leading 16 bytes are the IV. They differ because each call without an IV picks a new one,
  // which in turn changes the ciphertext.
  EXPECT_NE(Bytes(first->begin(), first->begin() + 16), Bytes(second->begin(), second->begin() + 16));
  EXPECT_EQ(EncryptionUtil::Decrypt(*first, kKey), "the same save");
  EXPECT_EQ(EncryptionUtil::Decrypt(*second, kKey), "the same save");
}

TEST(CipherEncryption, MissingKeyOrInputGivesNothing) {
  // A missing key yields no result instead of an exception, so callers have to test the optional
  // before using it.
  EXPECT_FALSE(EncryptionUtil::Encrypt("text", Bytes{}));
  EXPECT_FALSE(EncryptionUtil::EncryptWithoutStartIV(AsBytes("text"), 0, 0, Bytes{}));
  // Decrypt has no optional to return: empty input or an empty key gives an empty text, which
  // looks the same as a deciphered empty text.
  EXPECT_EQ(EncryptionUtil::Decrypt(Bytes{}, kKey), "");
  EXPECT_EQ(EncryptionUtil::Decrypt(*EncryptionUtil::Encrypt("text", kKey), Bytes{}), "");
}

TEST(CipherEncryption, SegmentsAndExplicitIvs) {
  const Bytes input = AsBytes("0123456789abcdefXYZ");
  // Index 10 and count 6 select "abcdef".
  const auto segment = EncryptionUtil::Encrypt(input, 10, 6, kKey, kIv);
  EXPECT_EQ(segment, EncryptionUtil::Encrypt("abcdef", kKey, kIv));
  // A count of 0 with index 0 means the whole buffer, not an empty segment.
  EXPECT_EQ(EncryptionUtil::Encrypt(input, 0, 0, kKey, kIv), EncryptionUtil::Encrypt(input, kKey, kIv));

  // Without the IV in front the whole buffer is ciphertext, deciphered with the IV given apart.
  const auto bare = EncryptionUtil::EncryptWithoutStartIV(input, 0, 0, kKey, kIv);
  ASSERT_TRUE(bare);
  const Bytes withIv = *EncryptionUtil::Encrypt(input, kKey, kIv);
  EXPECT_EQ(*bare, Bytes(withIv.begin() + 16, withIv.end()));
  EXPECT_EQ(EncryptionUtil::DecryptToBinary(*bare, kKey, 256, kIv), input);

  // The input has 19 bytes. Besides the negative values, count 20 is one too long from the start,
  // and 18 + 2 = 20 runs one past the end although both numbers are small enough alone.
  for (auto [index, count] : {std::pair{-1, 2}, std::pair{0, 20}, std::pair{18, 2}, std::pair{0, -1}}) {
    EXPECT_THROW(EncryptionUtil::Encrypt(input, index, count, kKey, kIv), CipherError) << index << "," << count;
  }
}

TEST(CipherEncryption, KeyLengthChoosesTheCipherAndOtherLengthsAreRefused) {
  // 16, 24 and 32 bytes are the AES key sizes, so the length by itself selects the variant.
  for (size_t length : {16u, 24u, 32u}) {
    const Bytes key(length, 0x42);
    EXPECT_EQ(EncryptionUtil::Decrypt(*EncryptionUtil::Encrypt("long key", key), key), "long key") << length;
  }
  EXPECT_THROW(EncryptionUtil::Encrypt("text", Bytes(15, 1)), CipherError);
  // The key is valid here; the IV is refused because it must be one block of 16 bytes.
  EXPECT_THROW(EncryptionUtil::Encrypt("text", kKey, Bytes(8, 1)), CipherError);
}

TEST(CipherEncryption, DamagedOrForeignDataIsRefused) {
  const Bytes good = *EncryptionUtil::Encrypt("a save document of a few blocks", kKey, kIv);
  // The text has 31 bytes, so a single padding byte of value 1 completes the second block: 16 + 32
  // = 48.
  ASSERT_EQ(good.size(), 48u);
  Bytes flippedLast = good;
  flippedLast[47] ^= 0x01;
  Bytes flippedPadding = good;  // CBC: this byte of the previous block lands on the padding byte
  // Offset 31 is the last byte of the first ciphertext block. Flipping its top bit turns the
  // padding byte from 0x01 into 0x81, which is more than a block length and so cannot be valid.
  flippedPadding[31] ^= 0x80;
  const Bytes otherKey = FromHex("0f0e0d0c0b0a09080706050403020100");

  const struct {
    const char* name;
    Bytes data;
    Bytes key;
  } cases[] = {
      {"shorter than the IV", Bytes(good.begin(), good.begin() + 15), kKey},
      {"IV without ciphertext", Bytes(good.begin(), good.begin() + 16), kKey},
      {"not whole blocks", Bytes(good.begin(), good.end() - 1), kKey},
      {"last byte flipped", flippedLast, kKey},
      {"padding byte flipped", flippedPadding, kKey},
      {"wrong key", good, otherKey},
  };
  for (const auto& c : cases) {
    try {
      const std::string text = EncryptionUtil::Decrypt(c.data, c.key);
      ADD_FAILURE() << c.name << " deciphered to " << text.size() << " bytes";
    } catch (const CipherError& error) {
      EXPECT_STRNE(error.what(), "") << c.name;
    }
  }
  // The refusals leave the cipher fit for the next call.
  EXPECT_EQ(EncryptionUtil::Decrypt(good, kKey), "a save document of a few blocks");
}

// The save key: the mask setting and the device part.
class CipherSaveKey : public ::testing::Test {
 protected:
  // The variable goes first, so that a key worked out after the reset no longer sees it. A null
  // provider takes out the test's lambda, which may refer to locals of a finished test.
  void TearDown() override {
    unsetenv("FREERUN_SAVE_KEY");
    EncryptUtil::ResetKeyMask();
    NativeUniqueIDGetter::SetProvider(nullptr);
  }
};

TEST_F(CipherSaveKey, BuiltInKeyNeverChanges) {
  // Every save already written depends on this key; this ciphertext was made with it.
  unsetenv("FREERUN_SAVE_KEY");
  EncryptUtil::ResetKeyMask();
  // The IV is fixed to make the output repeatable. Seven bytes of text fit one padded block, so 16
  // bytes follow the IV.
  const Bytes out = EncryptUtil::Encrypt("freerun", kIv);
  EXPECT_EQ(Bytes(out.begin() + 16, out.end()), FromHex("ebd1d27c3e010a5adead4f1b2fbfc5a9"));
  EXPECT_EQ(EncryptUtil::Key().size(), 16u);
}

TEST_F(CipherSaveKey, KeyIsTheMaskAndIgnoresTheDeviceIdentifier) {
  EncryptUtil::SetKeyMask(kKey);
  const std::string identifiers[] = {"abcd", "0123456789abcdef", std::string(40, 'z')};
  for (const std::string& id : identifiers) {
    // The lambda holds its own copy of the id, since the provider outlives this loop pass.
    NativeUniqueIDGetter::SetProvider([id] { return id; });
    EXPECT_EQ(EncryptUtil::Key(), kKey) << id;
    EXPECT_EQ(NativeUniqueIDGetter::AndroidID(), id);
  }
  EXPECT_EQ(EncryptUtil::GetUnicByteArray(16), Bytes(16, 0));
}

TEST_F(CipherSaveKey, FailingPlatformCallIsLoggedOnceAndKeepsTheKey) {
  EncryptUtil::SetKeyMask(kKey);
  int calls = 0;
  // The return type has to be spelled out: the body never returns, so the lambda would otherwise
  // be deduced as void and not fit a provider of strings.
  NativeUniqueIDGetter::SetProvider([&calls]() -> std::string {
    ++calls;
    throw std::runtime_error("no bridge");
  });
  LogCapture log;
  EXPECT_EQ(EncryptUtil::Key(), kKey);
  EXPECT_EQ(EncryptUtil::Key(), kKey);
  EXPECT_EQ(NativeUniqueIDGetter::AndroidID(), "exception");
  // Three queries lead to one platform call. The failure is remembered and answered with
  // "exception" from then on, which also keeps the log to one entry.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.Count(freerun::engine::LogLevel::Error, "Failed to get ANDROID_ID, exception:no bridge"), 1);
}

TEST_F(CipherSaveKey, EnvironmentOverridesTheMask) {
  setenv("FREERUN_SAVE_KEY", "00112233445566778899AABBCCDDEEFF", 1);
  // The reset makes the next Key call look at the environment again. Upper-case hex digits are
  // accepted.
  EncryptUtil::ResetKeyMask();
  EXPECT_EQ(EncryptUtil::Key(), FromHex("00112233445566778899aabbccddeeff"));
}

TEST_F(CipherSaveKey, MalformedEnvironmentKeyIsReportedWithoutItsValue) {
  unsetenv("FREERUN_SAVE_KEY");
  EncryptUtil::ResetKeyMask();
  const Bytes builtIn = EncryptUtil::Key();
  // The values are too short, too long with a tail that is not hex, and of the right length with
  // bad digits at the start.
  for (const char* value : {"0011", "00112233445566778899aabbccddeeffgg", "zz112233445566778899aabbccddeeff"}) {
    setenv("FREERUN_SAVE_KEY", value, 1);
    EncryptUtil::ResetKeyMask();
    // Capture starts after the reset, so the one error it counts comes from the Key call. The key
    // falls back to the built-in one, and the log must not contain the rejected value because it
    // may be a mistyped real key.
    LogCapture log;
    EXPECT_EQ(EncryptUtil::Key(), builtIn) << value;
    EXPECT_EQ(log.Errors(), 1) << value;
    EXPECT_FALSE(log.Contains(value));
  }
}

TEST_F(CipherSaveKey, MaskMustBeSixteenBytes) {
  // A wrong length raises std::invalid_argument here, whereas the cipher functions report a bad
  // key with CipherError.
  EXPECT_THROW(EncryptUtil::SetKeyMask(Bytes(15, 1)), std::invalid_argument);
  EXPECT_THROW(EncryptUtil::SetKeyMask(Bytes(17, 1)), std::invalid_argument);
}
