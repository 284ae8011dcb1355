#include "lab/payload.h"

#include <cstddef>
#include <string>

#include "lab/limits.h"

namespace ohmbrook::lab {
namespace {

const base::Json nullJson;

std::size_t codePoints(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

const base::Json* member(const base::Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(name));
  return it == object.end() ? nullptr : &*it;
}

bool present(const base::Json& object, std::string_view name) {
  const base::Json* value = member(object, name);
  return value && !value->is_null();
}

bool isNumber(const base::Json& object, std::string_view name, double value) {
  const base::Json* found = member(object, name);
  return found && found->is_number() && found->get<double>() == value;
}

bool isText(const base::Json& object, std::string_view name, std::string_view value) {
  const base::Json* found = member(object, name);
  return found && found->is_string() && found->get_ref<const std::string&>() == value;
}

const base::Json& inner(const base::Json& object, std::string_view outer) {
  const base::Json* found = member(object, outer);
  return found ? *found : nullJson;
}

bool isShortText(const base::Json* value) {
  if (!value || !value->is_string()) return false;
  std::size_t length = codePoints(value->get_ref<const std::string&>());
  return length >= 1 && length <= maxIdLength;
}

}  // namespace ohmbrook::lab
