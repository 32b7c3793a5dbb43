/*
 * Builds a library's file name, opens it and looks up one symbol in it.
 */
#include "system/platform/dynamic_library.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

LoadedSymbol LoadLibrarySymbol(const char* name, const char* symbolName, const char* directory) {
  // A relative path would be looked for from the working directory.
  if (name == nullptr || *name == '\0' || (name[0] != '/' && std::strchr(name, '/') != nullptr)) return {};
  if (directory != nullptr && (directory[0] != '/' || name[0] == '/')) return {};
  // Directory "/a" and name "b" give "/a/b.dll"; without a directory "b.dll" holds no slash, which
  // makes dlopen search.
  std::string path = directory != nullptr ? std::string(directory) + '/' : std::string();
  path += name;
  path += ".dll";
  // Undefined functions make the load fail here, not at their first call.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr || symbolName == nullptr) return {nullptr, library};
  void* symbol = dlsym(library, symbolName);
  if (symbol == nullptr) {
    dlclose(library);
    return {};
  }
  return {symbol, library};
}

void UnloadLibrary(void* library) {
  if (library != nullptr) dlclose(library);
}
