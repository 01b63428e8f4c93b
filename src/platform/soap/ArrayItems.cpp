/*
 * Raises the error for a bad index in array_items::Set, with the wrapper's name, the index and the
 * current length in its text.
 */
#include "platform/soap/ArrayItems.h"

#include <string>

#include "platform/Errors.h"

namespace ocelar::array_items {

void IndexOutOfRange(const char* wrapper, std::int32_t index, std::size_t length) {
  throw Error(std::string("Índice ") + std::to_string(index) + " fuera de " + wrapper + " (Len " +
              std::to_string(length) + "): ajuste la longitud antes de guardar el elemento");
}

}  // namespace ocelar::array_items
