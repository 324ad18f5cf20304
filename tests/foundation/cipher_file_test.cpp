/*
 * Checks that save files are written and read correctly on a real disk, both plain and enciphered.
 * The openssl command line tool serves as an independent second implementation in each direction,
 * and those tests are skipped where it is not installed. Other tests inject a fault at a chosen
 * stage of writing and check that the old file survives with no temporary file beside it. Each
 * test works in its own folder with a known key mask; mask and fault are process-wide, so the
 * teardown resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/cipher/encrypt_util.h"
#include "foundation/cipher/file_utils.h"

namespace fs = std::filesystem;
using freerun::Bytes;
using freerun::CipherError;
using freerun::EncryptUtil;
using freerun::FileUtils;
using freerun::WriteStage;

namespace {

// The same key twice, as bytes for the library and as hex for openssl. They have to be changed
// together.
const Bytes kKey = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
const char* const kKeyHex = "1032547698badcfe0123456789abcdef";

std::string ToHex(const Bytes& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : bytes) {
    // High half first, so 0x1f becomes "1f", the digit order openssl expects for keys and IVs.
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

Bytes ReadRaw(const fs::path& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as empty here,
  // without an error.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteRaw(const fs::path& path, const Bytes& bytes) {
  // Opening for output truncates, so an existing file is replaced and no old tail remains.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool HaveOpenssl() { return std::system("command -v openssl >/dev/null 2>&1") == 0; }

// Runs `openssl enc` with the test key and the given IV.
bool RunOpenssl(bool decrypt, const std::string& ivHex, const fs::path& in, const fs::path& out) {
  // The paths stand in single quotes for the shell, so they may contain spaces but no single
  // quote. Messages from openssl are thrown away; its exit status alone decides the result.
  const std::string command = std::string("openssl enc ") + (decrypt ? "-d " : "") + "-aes-128-cbc -K " + kKeyHex +
                              " -iv " + ivHex + " -in '" + in.string() + "' -out '" + out.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

// An empty text, one that fills a block exactly, and one with multi-byte UTF-8 characters: the
// cases where padding or a count of characters instead of bytes would go wrong.
const std::string kSaveTexts[] = {"", "exactly sixteen!", "{\"coins\":1250,\"name\":\"Zo\xc3\xab \xe2\x9c\x93\",\"tricks\":[1,2,3]}"};

}  // namespace

class CipherFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "cipher_file_XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the folder, so it needs the writable
    // buffer of the string, and pattern holds the real name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    EncryptUtil::SetKeyMask(kKey);
  }
  void TearDown() override {
    // A fault left set by a failed assertion would break the writes of later tests.
    FileUtils::SetWriteFault(std::nullopt);
    EncryptUtil::ResetKeyMask();
    fs::remove_all(dir_);
  }
  // Names of everything in the folder, to see that no temporary file is left.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

TEST_F(CipherFile, OpensslDeciphersWhatWeWrite) {
  if (!HaveOpenssl()) GTEST_SKIP() << "openssl not installed";
  for (const std::string& text : kSaveTexts) {
    const fs::path save = dir_ / "UserData.data";
    FileUtils::WriteAllText(save, text, true);
    const Bytes file = ReadRaw(save);
    // Even an empty text gives 16 bytes of IV and one block of padding. The check also keeps the
    // slicing below within the file.
    ASSERT_GE(file.size(), 32u);
    // The openssl command takes the IV as an argument and expects bare ciphertext, so the file is
    // split after byte 16.
    WriteRaw(dir_ / "body", Bytes(file.begin() + 16, file.end()));
    ASSERT_TRUE(RunOpenssl(true, ToHex(Bytes(file.begin(), file.begin() + 16)), dir_ / "body", dir_ / "plain"));
    const Bytes plain = ReadRaw(dir_ / "plain");
    EXPECT_EQ(std::string(plain.begin(), plain.end()), text);
  }
}

TEST_F(CipherFile, WeReadWhatOpensslWrites) {
  if (!HaveOpenssl()) GTEST_SKIP() << "openssl not installed";
  const Bytes iv = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0xff, 0xee, 0xdd, 0xcc, 0xbb, 0xaa};
  for (const std::string& text : kSaveTexts) {
    WriteRaw(dir_ / "plain", Bytes(text.begin(), text.end()));
    ASSERT_TRUE(RunOpenssl(false, ToHex(iv), dir_ / "plain", dir_ / "body"));
    // The file is put together the way the library lays it out: IV first, then the ciphertext from
    // openssl.
    Bytes file = iv;
    const Bytes body = ReadRaw(dir_ / "body");
    file.insert(file.end(), body.begin(), body.end());
    WriteRaw(dir_ / "UserData.data", file);
    EXPECT_EQ(FileUtils::ReadAllText(dir_ / "UserData.data", true), text);
  }
}

TEST_F(CipherFile, PlainAndEncipheredRoundTrips) {
  FileUtils::WriteAllText(dir_ / "plain.txt", "line one\nline two", false);
  EXPECT_EQ(ReadRaw(dir_ / "plain.txt"), Bytes({'l', 'i', 'n', 'e', ' ', 'o', 'n', 'e', '\n', 'l', 'i', 'n', 'e', ' ',
                                                't', 'w', 'o'}));
  EXPECT_EQ(FileUtils::ReadAllText(dir_ / "plain.txt", false), "line one\nline two");

  FileUtils::WriteAllText(dir_ / "save", "first", true);
  // The second text is longer than the first and must replace it completely, not be appended.
  FileUtils::WriteAllText(dir_ / "save", "second, replacing it", true);
  EXPECT_EQ(FileUtils::ReadAllText(dir_ / "save", true), "second, replacing it");
  // The listing would also show a temporary file left over from one of the three writes.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"plain.txt", "save"}));

  // A file of zero bytes has no IV, yet it reads as an empty text instead of raising CipherError.
  WriteRaw(dir_ / "empty", {});
  EXPECT_EQ(FileUtils::ReadAllText(dir_ / "empty", true), "");
}

TEST_F(CipherFile, FileSystemAndCipherFailuresAreDistinct) {
  try {
    FileUtils::ReadAllText(dir_ / "missing", true);
    ADD_FAILURE() << "read a missing file";
  } catch (const fs::filesystem_error& error) {
    // The error code is checked too, so that a caller can tell a save that does not exist yet from
    // one that cannot be read.
    EXPECT_EQ(error.code(), std::errc::no_such_file_or_directory);
  }
  // Opening a folder for reading can succeed on some systems, so the failure must be reported even
  // if it appears later than the open.
  EXPECT_THROW(FileUtils::ReadAllText(dir_, false), fs::filesystem_error);

  FileUtils::WriteAllText(dir_ / "save", "some progress", true);
  Bytes truncated = ReadRaw(dir_ / "save");
  // Thirteen bytes of text make a 32-byte file. Without the last three, 13 bytes of ciphertext
  // remain, which is not a whole block.
  truncated.resize(truncated.size() - 3);
  WriteRaw(dir_ / "save", truncated);
  EXPECT_THROW(FileUtils::ReadAllText(dir_ / "save", true), CipherError);

}

TEST_F(CipherFile, FailedWriteAtAnyStageKeepsThePreviousFile) {
  const fs::path save = dir_ / "UserData.data";
  const fs::path fresh = dir_ / "never_written";
  for (WriteStage stage : {WriteStage::Create, WriteStage::Write, WriteStage::Sync, WriteStage::Close,
                           WriteStage::Rename}) {
    SCOPED_TRACE(static_cast<int>(stage));
    // Written again on each pass before the fault is set, so every stage starts from a good file.
    FileUtils::WriteAllText(save, "previous progress", true);
    FileUtils::SetWriteFault(stage);
    EXPECT_THROW(FileUtils::WriteAllText(save, "new progress", true), fs::filesystem_error);
    // The fault stays in force after the first failure, so this write fails at the same stage. It
    // covers a target that did not exist before.
    EXPECT_THROW(FileUtils::WriteAllText(fresh, "new progress", false), fs::filesystem_error);
    FileUtils::SetWriteFault(std::nullopt);
    EXPECT_EQ(FileUtils::ReadAllText(save, true), "previous progress");
    // Neither the new target nor a temporary file may remain, even when the failure comes as late
    // as the rename.
    EXPECT_EQ(Entries(), std::vector<std::string>{"UserData.data"});
  }
}

TEST_F(CipherFile, RealWriteFailuresAreReported) {
  // Missing parent folders are not created on the way.
  EXPECT_THROW(FileUtils::WriteAllText(dir_ / "no_such_folder" / "save", "x", true), fs::filesystem_error);

  // The target is a folder: the rename fails and the temporary file goes.
  fs::create_directory(dir_ / "taken");
  EXPECT_THROW(FileUtils::WriteAllText(dir_ / "taken", "x", false), fs::filesystem_error);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
  // The folder survives untouched, and the temporary file is removed although the rename failed
  // for real and not through an injected fault.
  EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}
