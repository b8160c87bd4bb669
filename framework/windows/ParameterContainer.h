// The keyed parameter container: what an opener hands a window. The window reads its
// inputs back by key and refuses to initialise without a required one.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Framework {

class ParameterContainer {
 public:
  using Callback = std::function<void()>;
  using BoolCallback = std::function<void(bool)>;
  using Value = std::variant<bool, int, float, std::string, Callback, BoolCallback>;

  /// Stores `value` under `key`, replacing what was there (whatever its type). Text goes in
  /// as a string, 0 as an int.
  void Register(const std::string& key, Value value) { _values[key] = std::move(value); }
  bool Remove(const std::string& key) { return _values.erase(key) > 0; }

  bool Has(const std::string& key) const { return _values.count(key) > 0; }
  /// True when `key` holds a value of exactly type T (no conversions: an int is no float).
  template <class T>
  bool HasOfType(const std::string& key) const {
    auto it = _values.find(key);
    return it != _values.end() && std::holds_alternative<T>(it->second);
  }
  /// The value under `key` as T; nothing when the key is missing or holds another type.
  template <class T>
  std::optional<T> Get(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<T>(it->second)) return std::nullopt;
    return std::get<T>(it->second);
  }
  /// As Get, writing into `out`; on failure `out` is untouched and `error` (if given) says
  /// why: "missing parameter 'X'" or "parameter 'X' holds int, not bool".
  template <class T>
  bool TryGet(const std::string& key, T& out, std::string* error = nullptr) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
      if (error) *error = "missing parameter '" + key + "'";
      return false;
    }
    if (!std::holds_alternative<T>(it->second)) {
      if (error) *error = "parameter '" + key + "' holds " + TypeName(it->second.index()) + ", not " +
                          TypeName(Value(T{}).index());
      return false;
    }
    out = std::get<T>(it->second);
    return true;
  }

  size_t size() const { return _values.size(); }
  bool empty() const { return _values.empty(); }

  /// "bool", "int", "float", "string", "callback", "bool callback".
  static std::string TypeName(size_t variantIndex);

 private:
  std::map<std::string, Value> _values;
};

}  // namespace Framework
