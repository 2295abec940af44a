// Calls the engine library the way the desktop program does, for the tests of the Windows
// build: KORVA2015_DLL.dll from this program's folder, _IKORVA(1) in the working directory
// (which holds names.dat). Prints the status and exits with it; exit code 3 when the
// library or its entry cannot be found, 4 when a request code other than 1 does not
// return 1.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

int main() {
  std::wstring self(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  self.resize(length);
  const std::wstring folder = self.substr(0, self.find_last_of(L"\\/") + 1);
  const HMODULE engine = ::LoadLibraryW((folder + L"KORVA2015_DLL.dll").c_str());
  if (engine == nullptr) {
    std::fprintf(stderr, "KORVA2015_DLL.dll cannot be loaded (error %lu)\n", ::GetLastError());
    return 3;
  }
  using Entry = std::int32_t (*)(std::int32_t);
  const auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(engine, "_IKORVA")));
  const auto plain = reinterpret_cast<Entry>(reinterpret_cast<void*>(::GetProcAddress(engine, "IKORVA")));
  if (entry == nullptr || plain == nullptr) {
    std::fprintf(stderr, "KORVA2015_DLL.dll has no _IKORVA or IKORVA entry\n");
    return 3;
  }
  if (plain(2) != 1) return 4;  // any request but 1 touches nothing and returns 1
  const std::int32_t status = entry(1);
  std::fflush(stdout);
  std::printf("status %d\n", static_cast<int>(status));
  ::FreeLibrary(engine);
  return status;
}
