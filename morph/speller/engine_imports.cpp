/*
 * Loads the engine library and fills the ordinal table from the import list. The first import that
 * cannot be found sets `error` and abandons the whole binding.
 */
#include "engine_imports.h"

namespace zev::speller {

std::unique_ptr<EngineImports> EngineImports::Bind(std::string& error) {
  auto imports = std::make_unique<EngineImports>();
  imports->library = platform::Library::Load("eflnl26w", &error);
  if (!imports->library) return nullptr;
  for (const eflnl26w::Import& import : eflnl26w::kImports) {
    void* entry = imports->library.Symbol(import.name);
    if (entry == nullptr) {
      error = std::string("The speller engine lacks its import ") + import.name;
      return nullptr;
    }
    // Slots for ordinals that are not in kImports stay null, because the array is
    // value-initialised.
    imports->byOrdinal[static_cast<std::size_t>(import.ordinal)] = entry;
  }
  return imports;
}

}  // namespace zev::speller
