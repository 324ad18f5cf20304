#include "shell/save/save_json.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace freerun::save_json {

namespace {

// Builds the document from the parser's events. Each open object keeps an index of its member names, so that
// a member goes in without a search through the ones before it.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
 public:
  Json& Result() { return root_; }
  const std::string& Error() const { return error_; }

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool key(string_t& name) override {
    open_.back().key = std::move(name);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    error_ = "the text is no JSON";
    return false;
  }

 private:
  struct OpenContainer {
    Json* value;
    // Member name to its place in the object.
    std::unordered_map<std::string, std::size_t> places;
    // The name of the member whose value comes next.
    std::string key;
  };

  // Puts a value where the parser is; the place it went to. Its container's own place stays valid while it
  // is open: only the innermost open container grows.
  Json* Place(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    OpenContainer& top = open_.back();
    if (top.value->is_array()) {
      Json::array_t& array = top.value->get_ref<Json::array_t&>();
      array.push_back(std::move(value));
      return &array.back();
    }
    Json::object_t& object = top.value->get_ref<Json::object_t&>();
    const auto [place, fresh] = top.places.try_emplace(top.key, object.size());
    if (!fresh) {
      Json& member = (object.begin() + static_cast<std::ptrdiff_t>(place->second))->second;
      member = std::move(value);
      return &member;
    }
    object.emplace_back(std::move(top.key), std::move(value));
    return &object.back().second;
  }

  bool Put(Json value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json container) {
    if (open_.size() >= kMaxNesting) {
      error_ = "the text is nested deeper than " + std::to_string(kMaxNesting) + " levels";
      return false;
    }
    Json* placed = Place(std::move(container));
    open_.push_back({placed, {}, {}});
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  Json root_;
  std::vector<OpenContainer> open_;
  std::string error_;
};

}  // namespace

bool Parse(std::string_view text, Json& value, std::string& error) {
  DocumentBuilder builder;
  if (!Json::sax_parse(text, &builder)) {
    error = builder.Error().empty() ? "the text is no JSON" : builder.Error();
    return false;
  }
  value = std::move(builder.Result());
  return true;
}

}  // namespace freerun::save_json
