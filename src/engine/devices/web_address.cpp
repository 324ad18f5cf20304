/*
 * Checks addresses by their text alone, without resolving or decoding them; both web checks build
 * on UrlScheme, which accepts a scheme only if each character before the first colon is allowed
 * there.
 */
#include "engine/devices/web_address.h"

#include <cctype>

namespace freerun::engine {
namespace {

bool IsSchemeChar(char c, bool first) {
  // The character functions are undefined for negative values, which a plain char may hold.
  const auto u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return true;
  return !first && (std::isdigit(u) || c == '+' || c == '-' || c == '.');
}

}  // namespace

std::string UrlScheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    if (!IsSchemeChar(url[i], i == 0)) return {};
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  }
  return scheme;
}

bool IsWebAddress(std::string_view url) {
  const std::string scheme = UrlScheme(url);
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (!rest.starts_with("//")) return false;
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (authority.empty()) return false;
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool IsSecureWebAddress(std::string_view url) { return IsWebAddress(url) && UrlScheme(url) == "https"; }

}  // namespace freerun::engine
