#pragma once
// Checks on the addresses the game hands to the browser and the HTTP client. Both back ends go through
// these, so a content or remote value can never make the device open a local file or run a script.

#include <string>
#include <string_view>

namespace freerun::engine {

// The address's scheme, lower-cased ("https" for "HTTPS://a.b"); empty when the text has none.
std::string UrlScheme(std::string_view url);

// True for an absolute http:// or https:// address with a host and no spaces or control characters.
bool IsWebAddress(std::string_view url);

// True for a web address whose scheme is https.
bool IsSecureWebAddress(std::string_view url);

}  // namespace freerun::engine
