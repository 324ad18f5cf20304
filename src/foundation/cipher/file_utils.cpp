#include "foundation/cipher/file_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "foundation/cipher/encrypt_util.h"

namespace freerun {

namespace {

struct WriteFault {
  WriteStage stage;
  unsigned passing;
  // 0: every write after the passing ones fails.
  unsigned failing;
  unsigned writes = 0;
};
std::optional<WriteFault> g_fault;
std::optional<std::filesystem::path> g_readFault;
std::optional<std::filesystem::path> g_deleteFault;

// The stage at which the test seam fails the write that starts now, if it does.
std::optional<WriteStage> NextWriteFault() {
  if (!g_fault) return std::nullopt;
  const unsigned write = g_fault->writes++;
  if (write < g_fault->passing) return std::nullopt;
  if (g_fault->failing != 0 && write - g_fault->passing >= g_fault->failing) return std::nullopt;
  return g_fault->stage;
}

// True (with errno set to EIO) when the test seam fails this write at `stage`.
bool Faulted(std::optional<WriteStage> fault, WriteStage stage) {
  if (fault != stage) return false;
  errno = EIO;
  return true;
}

// `what` is a plain string so that nothing allocates (and touches errno) before errno is read.
[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& path, int error) {
  throw std::filesystem::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// The temporary file of a write: closed, and removed while it has not been renamed over the target.
struct TemporaryFile {
  std::string path;
  int fd = -1;
  bool exists = false;

  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (exists) ::unlink(path.c_str());
  }
};

// Makes a new temporary file beside `path` (its name starts with path + ".tmp-") with the mode `access` asks
// for; the kernel applies the umask to it as to every new file.
int CreateTemporaryFile(const std::filesystem::path& path, FileAccess access, std::string& name) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  const mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0666;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path.string() + ".tmp-";
    for (int i = 0; i < 6; ++i) name += kLetters[letter(random)];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Makes the rename itself durable; the new file is already in place, so a failure here is ignored.
void SyncFolder(const std::filesystem::path& file) {
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void FileUtils::WriteAllText(const std::filesystem::path& path, std::string_view contents, bool useEncrypt) {
  if (useEncrypt) {
    WriteAllBytes(path, EncryptUtil::Encrypt(contents));
  } else {
    WriteAllBytes(path, {reinterpret_cast<const uint8_t*>(contents.data()), contents.size()});
  }
}

std::string FileUtils::ReadAllText(const std::filesystem::path& path, bool useEncrypt) {
  const Bytes bytes = ReadAllBytes(path);
  if (useEncrypt) return EncryptUtil::Decrypt(bytes);
  return std::string(bytes.begin(), bytes.end());
}

void FileUtils::WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes, FileAccess access) {
  const std::optional<WriteStage> fault = NextWriteFault();
  TemporaryFile temp;
  temp.fd = Faulted(fault, WriteStage::Create) ? -1 : CreateTemporaryFile(path, access, temp.path);
  if (temp.fd < 0) ThrowFileError("cannot create a temporary file beside", path, errno);
  temp.exists = true;

  if (Faulted(fault, WriteStage::Write)) ThrowFileError("cannot write", path, errno);
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(temp.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowFileError("cannot write", path, errno);
    done += static_cast<size_t>(n);
  }
  if (Faulted(fault, WriteStage::Sync) || ::fsync(temp.fd) != 0) ThrowFileError("cannot sync", path, errno);

  // close releases the descriptor even when it reports an error.
  const int closed = ::close(temp.fd);
  temp.fd = -1;
  if (Faulted(fault, WriteStage::Close) || closed != 0) ThrowFileError("cannot close", path, errno);

  if (Faulted(fault, WriteStage::Rename) || ::rename(temp.path.c_str(), path.c_str()) != 0) {
    ThrowFileError("cannot replace", path, errno);
  }
  temp.exists = false;
  SyncFolder(path);
}

Bytes FileUtils::ReadAllBytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowFileError("cannot open", path, errno);
  if (g_readFault == path) {
    ::close(fd);
    ThrowFileError("cannot read", path, EIO);
  }
  Bytes bytes;
  uint8_t buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      ThrowFileError("cannot read", path, error);
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

std::error_code FileUtils::DeleteFile(const std::filesystem::path& path) {
  if (g_deleteFault == path) return std::error_code(EPERM, std::generic_category());
  std::error_code ec;
  std::filesystem::remove(path, ec);
  return ec;
}

void FileUtils::SetReadFault(std::optional<std::filesystem::path> path) { g_readFault = std::move(path); }

void FileUtils::SetDeleteFault(std::optional<std::filesystem::path> path) { g_deleteFault = std::move(path); }

void FileUtils::SetWriteFault(std::optional<WriteStage> stage, unsigned passing, unsigned failing) {
  g_fault.reset();
  if (stage) g_fault = WriteFault{*stage, passing, failing};
}

}  // namespace freerun
