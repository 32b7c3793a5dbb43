#pragma once

/// A library loaded at run time, with the symbol that was asked of it.
struct LoadedSymbol {
  void* symbol = nullptr;
  void* library = nullptr;
};

/// Loads `name` followed by ".dll": from `directory` when one is given, from the absolute path that `name` is, or else
/// through the system's library search, which never looks in the working directory. A relative path, or a directory
/// that is not absolute, is refused.
/// Without a symbol name the library stays loaded; a symbol that is missing unloads it again.
LoadedSymbol LoadLibrarySymbol(const char* name, const char* symbolName, const char* directory = nullptr);

void UnloadLibrary(void* library);
